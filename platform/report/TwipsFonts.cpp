#include "platform/report/TwipsFonts.h"

#include <QMutexLocker>
#include <cmath>

namespace kyt::platform {
namespace {

constexpr double kTwipsPerPoint = 20.0;
// A report's controls' fonts at their own sizes and the sizes their texts shrink to: more are made again in turn.
constexpr size_t kKept = 32;

QFont SizedInTwips(const QFont& pointFont, double points) {
    QFont font(pointFont);
    font.setPixelSize(static_cast<int>(std::lround(points * kTwipsPerPoint)));
    // Hinting would fit the letters to one device's pixels; the report is measured once for every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

QFont TwipsFonts::At(const QFont& pointFont, double points) {
    static TwipsFonts fonts;
    return fonts.Find(pointFont, points);
}

bool TwipsFonts::Alike(const QFont& a, const QFont& b) {
    return a.pointSizeF() == b.pointSizeF() && a == b && a.resolveMask() == b.resolveMask();
}

QFont TwipsFonts::Find(const QFont& pointFont, double points) {
    const std::thread::id thread = std::this_thread::get_id();
    const QMutexLocker lock(&m_mutex);
    for (const Made& made : m_made) {
        if (made.points == points && made.thread == thread && Alike(made.pointFont, pointFont)) return made.twips;
    }
    Made made{thread, pointFont, points, SizedInTwips(pointFont, points)};
    if (m_made.size() < kKept) {
        m_made.push_back(made);
    } else {
        m_made[m_next] = made;
        m_next = (m_next + 1) % kKept;
    }
    return made.twips;
}

}  // namespace kyt::platform
