#pragma once

#include <QFile>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Notification.h"
#include "kytdb/api/Notifications.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/records/NotificationCrewRecord.h"
#include "kytdb/records/NotificationRecord.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/TestSupport.h"

namespace kyttest {

// The crew members Ann, Bob and Cy, and notices written as the notice files store them, so that a test can have
// notices due in the past, which the library would refuse to save.
class NotificationWindowTest : public KytWidgetTest {
protected:
    void SetUp() override {
        KytWidgetTest::SetUp();
        for (const char* name : {"Ann", "Bob", "Cy"}) MakeCrewMember(QString::fromLatin1(name));
    }

    static double Today() { return kytdb::OleDate::Today(); }

    struct Addressee {
        QString name;
        double accepted = 0;  // 0: not accepted
    };

    // A notice due that many days from today (negative: in the past), a document change when a link is given,
    // else a memo.
    void WriteNotice(const QString& title, int dueInDays, const std::vector<Addressee>& addressees,
                     const QString& link = QString(), const QString& memo = QStringLiteral("Please read")) {
        kytdb::NotificationRecord record;
        record.Title.SetText(title);
        if (link.isEmpty()) {
            record.Memo.SetText(memo);
        } else {
            record.DocumentLink.SetText(link);
        }
        record.DateCreated = Today() - 20;
        record.AcceptanceDate = Today() + dueInDays;
        const QString notices = DataFolder() + QStringLiteral("Notifications.dat");
        const QByteArray stored = Existing(notices);
        WriteAll(notices, stored + record.ToBytes());
        const auto number = static_cast<int32_t>(stored.size() / 1845 + 1);
        const QString crew = DataFolder() + QStringLiteral("NotificationsCrew.dat");
        QByteArray crewBytes = Existing(crew);
        for (const auto& addressee : addressees) {
            kytdb::NotificationCrewRecord r;
            r.NotificationRecordNumber = number;
            r.PilotName.SetText(addressee.name);
            r.AcceptedDate = addressee.accepted;
            crewBytes += r.ToBytes();
        }
        WriteAll(crew, crewBytes);
    }

    static QByteArray Existing(const QString& path) { return QFile::exists(path) ? ReadAll(path) : QByteArray(); }

    std::shared_ptr<kytdb::Notification> Notice(const QString& title) {
        const auto notifications = Database().Notifications();
        for (const auto& notice : *notifications) {
            if (notice->Title() == title) return notice;
        }
        return nullptr;
    }
};

}  // namespace kyttest
