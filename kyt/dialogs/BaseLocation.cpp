#include "kyt/dialogs/BaseLocation.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <optional>

#include "kyt/dialogs/BaseTowns.h"
#include "kyt/toolkit/TwipsPlace.h"
#include "kyt/toolkit/WindowHelpers.h"
#include "kytdb/settings/PilotBaseLocation.h"

namespace kyt {
namespace {

constexpr int32_t kDesignWidth = 4800;
constexpr int32_t kDesignHeight = 3600;
constexpr double kLatitudeLimit = 90.0;
constexpr double kLongitudeLimit = 180.0;

// The user's number format, without thousands separators either way: "1.234" in a locale that writes "1.234,5"
// is no coordinate, where reading it as 1234 would pass a typing slip for a number.
QLocale CoordinateLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

std::optional<double> Coordinate(const QLineEdit& box) {
    bool ok = false;
    const double value = CoordinateLocale().toDouble(box.text().trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool Within(const std::optional<double>& value, double limit) {
    return value && std::fabs(*value) <= limit;
}

}  // namespace

BaseLocation::BaseLocation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BaseLocation"));
    Twips::SetGeometry(*this, {0, 0, kDesignWidth, kDesignHeight});
    cmbBaseLocation = Twips::Place(new QComboBox(this), "cmbBaseLocation", {0, 0, 4815, 315});
    cmbBaseLocation->setEditable(true);
    // A typed name stays a typed name: it neither completes to a town nor joins the list.
    cmbBaseLocation->setCompleter(nullptr);
    cmbBaseLocation->setInsertPolicy(QComboBox::NoInsert);
    // Nor does leaving the box pick the town whose name it holds: that would put the town's coordinates over the
    // ones shown (a stored base named after a town but placed elsewhere) without the user choosing anything.
    disconnect(cmbBaseLocation->lineEdit(), &QLineEdit::editingFinished, cmbBaseLocation, nullptr);
    cmbBaseLocation->setMaxVisibleItems(20);
    lblLatitude = Twips::Place(new QLabel(tr("Latitude:"), this), "lblLatitude", {420, 480, 975, 255});
    txtLatitude = Twips::Place(new QLineEdit(this), "txtLatitude", {1380, 420, 3400, 315});
    lblLongitude = Twips::Place(new QLabel(tr("Longitude:"), this), "lblLongitude", {420, 900, 915, 255});
    txtLongitude = Twips::Place(new QLineEdit(this), "txtLongitude", {1380, 840, 3400, 315});
    const QString why =
        tr("Coordinates are required by some CAO 48.1 regulations in order to calculate civil twilight.");
    txtLatitude->setToolTip(why);
    txtLongitude->setToolTip(why);

    m_anchor.InitializeForControl(kDesignWidth, kDesignHeight);
    for (QWidget* control : {static_cast<QWidget*>(cmbBaseLocation), static_cast<QWidget*>(txtLatitude),
                             static_cast<QWidget*>(txtLongitude)}) {
        m_anchor.AddControl(control, kytAnchorLeft | kytAnchorRight);
        control->installEventFilter(this);
    }

    for (const BaseTowns::TownRecord& town : BaseTowns::Towns()) cmbBaseLocation->addItem(town.Name);
    cmbBaseLocation->setCurrentIndex(-1);
    // A pick from the list changes the text first (which empties the boxes) and is reported after it.
    connect(cmbBaseLocation, &QComboBox::editTextChanged, this, [this] { ClearCoordinates(); });
    connect(cmbBaseLocation, &QComboBox::activated, this, &BaseLocation::TownPicked);
}

bool BaseLocation::PositionIsSet() const {
    return !txtLatitude->text().trimmed().isEmpty() || !txtLongitude->text().trimmed().isEmpty();
}

bool BaseLocation::PositionIsValid() const {
    if (!PositionIsSet()) return true;
    return Within(Coordinate(*txtLatitude), kLatitudeLimit) && Within(Coordinate(*txtLongitude), kLongitudeLimit);
}

void BaseLocation::Display(const kytdb::PilotBaseLocation& objBaseLocation) {
    cmbBaseLocation->setEditText(objBaseLocation.Name());
    if (objBaseLocation.LocationIsSet()) {
        SetCoordinates(objBaseLocation.Latitude(), objBaseLocation.Longitude());
    } else {
        ClearCoordinates();
    }
}

void BaseLocation::Store(kytdb::PilotBaseLocation& objBaseLocation) const {
    objBaseLocation.setName(cmbBaseLocation->currentText());
    objBaseLocation.setLatitude(Coordinate(*txtLatitude).value_or(0.0));
    objBaseLocation.setLongitude(Coordinate(*txtLongitude).value_or(0.0));
}

void BaseLocation::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_anchor.RepositionControls(Twips::FromPixels(width()), Twips::FromPixels(height()));
}

bool BaseLocation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == cmbBaseLocation && cmbBaseLocation->lineEdit() != nullptr) {
            cmbBaseLocation->lineEdit()->selectAll();
        } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            WindowHelpers::SelectAllText(*box);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BaseLocation::TownPicked(int position) {
    if (position < 0 || position >= BaseTowns::kCount) return;
    const BaseTowns::TownRecord& town = BaseTowns::Towns()[static_cast<size_t>(position)];
    SetCoordinates(town.Latitude, town.Longitude);
}

void BaseLocation::SetCoordinates(double latitude, double longitude) {
    const QLocale locale = CoordinateLocale();
    txtLatitude->setText(locale.toString(latitude, 'f', 4));
    txtLongitude->setText(locale.toString(longitude, 'f', 4));
}

void BaseLocation::ClearCoordinates() {
    txtLatitude->clear();
    txtLongitude->clear();
}

}  // namespace kyt
