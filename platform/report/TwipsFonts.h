#pragma once

#include <QFont>
#include <QMutex>
#include <thread>
#include <vector>

namespace kyt::platform {

// The fonts sized in twips that report texts were measured and drawn at lately, each made once: a font made anew is
// looked up among the system's fonts again at its first measure, and a report uses a few fonts at a few sizes for
// thousands of texts. Safe to use from several threads: a font made in one thread is never handed to another, as a
// font keeps the system's font it was looked up in for the thread that looked.
class TwipsFonts {
public:
    // The font at that many points, sized at twenty pixels a point, without hinting.
    static QFont At(const QFont& pointFont, double points);
    // Whether the fonts print alike: equal, and leaving the same attributes to the device's font.
    static bool Alike(const QFont& a, const QFont& b);

private:
    struct Made {
        std::thread::id thread;
        QFont pointFont;
        double points;
        QFont twips;
    };

    QFont Find(const QFont& pointFont, double points);

    QMutex m_mutex;
    std::vector<Made> m_made;
    size_t m_next = 0;
};

}  // namespace kyt::platform
