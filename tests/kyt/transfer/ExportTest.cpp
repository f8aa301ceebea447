#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

#include "kyt/toolkit/MsgBoxStyle.h"
#include "kyt/transfer/CsvRow.h"
#include "kyt/transfer/DataExport.h"
#include "kyt/transfer/FAIDExport.h"
#include "kyt/transfer/RecordCounter.h"
#include "kytdb/api/KytDatabase.h"
#include "kytdb/api/Pilot.h"
#include "kytdb/api/PilotDay.h"
#include "kytdb/api/PilotDays.h"
#include "kytdb/api/Pilots.h"
#include "kytdb/core/KytError.h"
#include "kytdb/core/OleDate.h"
#include "kytdb/core/TimeOnOff.h"
#include "kytdb/settings/PilotHours.h"
#include "kytdb/settings/PilotSettings.h"
#include "kytdb/settings/PilotSettingsApproachTotal.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/FolderTakingNoLocks.h"
#include "tests/support/SecondMount.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

double Date(int year, int month, int day) {
    return kytdb::OleDate::FromDate(QDate(year, month, day));
}

std::shared_ptr<kytdb::TimeOnOff> Period(int16_t on, int16_t off) {
    auto period = std::make_shared<kytdb::TimeOnOff>();
    period->setTimeOn(on);
    period->setTimeOff(off);
    return period;
}

QByteArray BytesIfAny(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<int> Percents(const QSignalSpy& spy) {
    QList<int> percents;
    for (const QList<QVariant>& arguments : spy) percents << arguments.at(0).toInt();
    return percents;
}

class ExportTest : public kyttest::KytWidgetTest {
protected:
    QTemporaryDir output;
    QLocale previousLocale;

    void TearDown() override {
        QLocale::setDefault(previousLocale);
        kyttest::KytWidgetTest::TearDown();
    }

    std::shared_ptr<kytdb::Pilot> Crew(const QString& name) { return Database().Pilots()->Item(name); }

    void StoreDay(const QString& pilot, double date, const std::function<void(kytdb::PilotHours&)>& fill) {
        auto hours = Crew(pilot)->Days()->Item(date)->Hours();
        fill(*hours);
        hours->Save(date);
    }

    void SetRemarks(const QString& pilot, double date, const QString& text) {
        Crew(pilot)->Days()->Item(date)->setRemarks(text);
    }
};

// ---- comma-separated export ----

TEST_F(ExportTest, TheCommaSeparatedFileIsQuotedAndDatedTheSameInEveryLocale) {
    // A comma for decimals and two-digit years in the user's short date.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    MakeCrewMember(QStringLiteral("Ann"));
    auto settings = Crew(QStringLiteral("Ann"))->Settings();
    const QStringList approaches = {"ILS", "VOR", "NDB", "GPS", "RNAV", "Loc"};
    for (int16_t i = 1; i <= 6; ++i) settings->InstrumentApproach(i)->setName(approaches[i - 1]);
    settings->Save();
    const double day0 = Date(2019, 3, 5);
    StoreDay(QStringLiteral("Ann"), day0, [](kytdb::PilotHours& hours) {
        hours.setDuty(1, Period(530, 1415));
        hours.setFlightTime(1.5f);
        hours.setInstrumentApproach(1, true);
        hours.setInstrumentApproach(3, true);
    });
    SetRemarks(QStringLiteral("Ann"), day0, QString::fromUtf8("He said \"hi\", then \u00e9"));
    SetRemarks(QStringLiteral("Ann"), day0 + 1, QStringLiteral("a remark alone"));
    StoreDay(QStringLiteral("Ann"), day0 + 2, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(800, 1200)); });
    StoreDay(QStringLiteral("Ann"), day0 + 3, [](kytdb::PilotHours& hours) { hours.NightTakeOffs = 2; });

    DataExport exporter;
    QSignalSpy percentages(&exporter, &DataExport::Percentage);
    exporter.Pilot = Crew(QStringLiteral("Ann"));
    exporter.BeginningDate = day0;
    exporter.EndingDate = day0 + 3;
    exporter.ExportLocation = output.filePath(QStringLiteral("ann.csv"));
    kyttest::WriteAll(exporter.ExportLocation, "an older export, longer than the new one will be, replaced whole");
    prompts->AnswerMessage(kytYes);
    exporter.Export();

    const QByteArray expected =
        "\"Date\",\"Duty1On\",\"Duty1Off\",\"Duty2On\",\"Duty2Off\",\"FlightTime\",\"InstrumentFlightTime\","
        "\"NightFlightTime\",\"NightTakeOffs\",\"NightLandings\",\"ILS\",\"VOR\",\"NDB\",\"GPS\",\"RNAV\",\"Loc\","
        "\"Remarks\"\r\n"
        "2019-03-05,530,1415,0,0,1.5,0,0,0,0,True,,True,,,,\"He said \"\"hi\"\", then \xe9\"\r\n"
        "2019-03-07,800,1200,0,0,0,0,0,0,0,,,,,,,\"\"\r\n";
    EXPECT_EQ(kyttest::ReadAll(exporter.ExportLocation), expected);
    EXPECT_EQ(Percents(percentages), (QList<int>{25, 50, 75, 100, 100}));
}

TEST_F(ExportTest, AllCrewMembersGoIntoOneFileEachAndAFailureStopsWithTheReason) {
    MakeCrewMember(QStringLiteral("Ann"));
    MakeCrewMember(QStringLiteral("Bob"));
    DataExport exporter;
    exporter.ExportMode = DataExport::kytAllPilots;
    exporter.BeginningDate = exporter.EndingDate = Date(2019, 3, 5);
    exporter.ExportLocation = output.path();
    exporter.Export();
    EXPECT_TRUE(kyttest::ReadAll(output.filePath(QStringLiteral("Ann.csv"))).startsWith("\"Date\""));
    EXPECT_TRUE(kyttest::ReadAll(output.filePath(QStringLiteral("Bob.csv"))).startsWith("\"Date\""));

    // A folder where Bob's file goes: Ann's file is written, Bob's stops the run.
    QTemporaryDir second;
    QDir(second.path()).mkdir(QStringLiteral("Bob.csv"));
    exporter.ExportLocation = second.path();
    try {
        exporter.Export();
        ADD_FAILURE() << "no error";
    } catch (const kytdb::KytError& error) {
        EXPECT_EQ(error.Number(), kytdb::ErrorNumber(kytdb::KytErrorCode::General));
        EXPECT_TRUE(error.Description().contains(QStringLiteral("Bob.csv"))) << error.Description().toStdString();
    }
    EXPECT_TRUE(QFile::exists(second.filePath(QStringLiteral("Ann.csv"))));
}

// Under a locale of other digits every date read "??/??/????" in the Windows-1252 file; under two locales of ASCII
// digits the same day read differently. Each locale writes the same file.
TEST_F(ExportTest, BothExportsWriteTheSameDigitsInEveryLocale) {
    MakeCrewMember(QStringLiteral("Ann"));
    const double day0 = Date(2019, 3, 5);
    StoreDay(QStringLiteral("Ann"), day0, [](kytdb::PilotHours& hours) {
        hours.setDuty(1, Period(530, 1415));
        hours.setDuty(2, Period(2200, 130));
        hours.setFlightTime(12.5f);
        hours.NightLandings = 3;
    });
    SetRemarks(QStringLiteral("Ann"), day0, QString::fromUtf8("caf\u00e9, \"quoted\""));
    QByteArray csvFirst;
    QByteArray rosterFirst;
    for (const char* name : {"ar_EG", "fa_IR", "de_DE", "en_AU"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        DataExport csv;
        csv.Pilot = Crew(QStringLiteral("Ann"));
        csv.BeginningDate = csv.EndingDate = day0;
        csv.ExportLocation = output.filePath(QString::fromLatin1(name) + QStringLiteral(".csv"));
        csv.Export();
        EXPECT_EQ(csv.ReplacedCharacters(), 0);
        FAIDExport roster;
        roster.BeginningDate = roster.EndingDate = day0;
        roster.ExportFilePath = output.filePath(QString::fromLatin1(name) + QStringLiteral(".avr"));
        EXPECT_TRUE(roster.Export({QStringLiteral("Ann")}));
        const QByteArray csvBytes = kyttest::ReadAll(csv.ExportLocation);
        const QByteArray rosterBytes = kyttest::ReadAll(roster.ExportFilePath);
        if (csvFirst.isEmpty()) {
            csvFirst = csvBytes;
            rosterFirst = rosterBytes;
        }
        EXPECT_EQ(csvBytes, csvFirst);
        EXPECT_EQ(rosterBytes, rosterFirst);
    }
    EXPECT_TRUE(
        csvFirst.endsWith("\r\n2019-03-05,530,1415,2200,130,12.5,0,0,0,3,,,,,,,\"caf\xe9, \"\"quoted\"\"\"\r\n"))
        << csvFirst.toStdString();
    EXPECT_EQ(rosterFirst, "Ann,5 Mar 2019 0530,5 Mar 2019 1415\r\nAnn,5 Mar 2019 2200,6 Mar 2019 0130\r\n");
}

// Each target beside the data folder's files: a file of the data folder, or a file with one of their names, is
// refused by name, however the path reaches the folder; a link is refused; any other existing file is replaced only
// on Yes, and a read-only one never.
class ExportTargetTest : public ExportTest {
protected:
    enum Outcome { Refused, Replaced, Kept };
    enum Kind { Missing, Existing, ReadOnly, LinkToCrewFile };
    struct Case {
        // Where the file is, an index into the folders given.
        int where;
        QString name;
        Kind kind;
        std::optional<MsgBoxResult> answer;
        Outcome outcome;
    };

    void SetUp() override {
        ExportTest::SetUp();
        MakeCrewMember(QStringLiteral("Ann"));
        StoreDay(QStringLiteral("Ann"), Date(2019, 3, 5),
                 [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(530, 1415)); });
        SetRemarks(QStringLiteral("Ann"), Date(2019, 3, 5), QStringLiteral("remark"));
    }

    // Both exports to each case's target; the data folder is never changed unless the case replaces a file there.
    void ExportToEach(const std::vector<Case>& cases, const QStringList& folders, const QStringList& ownFolders) {
        const QString dataFolder = DataFolder();
        for (const bool roster : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE((roster ? "roster " : "csv ") + folders[c.where].toStdString() + c.name.toStdString() +
                             " " + std::to_string(c.kind));
                ExportTo(roster, c, folders[c.where] + c.name, ownFolders.contains(folders[c.where]), dataFolder);
            }
        }
    }

private:
    void ExportTo(bool roster, const Case& c, const QString& path, bool elsewhere, const QString& dataFolder) {
        // The data folder's own files stay; only what the case makes goes again.
        const bool ownFile = elsewhere || c.name == QStringLiteral("export.csv");
        if (c.kind == Existing || c.kind == ReadOnly) {
            if (!QFile::exists(path)) kyttest::WriteAll(path, "the user's own file");
            if (c.kind == ReadOnly) QFile::setPermissions(path, QFileDevice::ReadOwner);
        } else if (c.kind == LinkToCrewFile) {
            ASSERT_TRUE(QFile::link(dataFolder + QStringLiteral("Ann.60D"), path));
        }
        const auto folderBefore = kyttest::FolderBytes(dataFolder);
        const QByteArray before = BytesIfAny(path);
        if (c.answer) prompts->AnswerMessage(*c.answer);
        const size_t asked = prompts->RecordsOf(PromptKind::Message).size();
        bool refused = false;
        try {
            if (roster) {
                FAIDExport exporter;
                exporter.BeginningDate = exporter.EndingDate = Date(2019, 3, 5);
                exporter.ExportFilePath = path;
                exporter.Export({QStringLiteral("Ann")});
            } else {
                DataExport exporter;
                exporter.Pilot = Crew(QStringLiteral("Ann"));
                exporter.BeginningDate = exporter.EndingDate = Date(2019, 3, 5);
                exporter.ExportLocation = path;
                exporter.Export();
                EXPECT_EQ(exporter.KeptFiles(), c.outcome == Kept ? QStringList{path} : QStringList());
            }
        } catch (const kytdb::KytError& error) {
            refused = true;
            EXPECT_TRUE(error.Description().contains(path)) << error.Description().toStdString();
        }
        EXPECT_EQ(refused, c.outcome == Refused);
        const QByteArray after = BytesIfAny(path);
        if (c.outcome == Replaced) {
            EXPECT_TRUE(after.startsWith(roster ? "Ann," : "\"Date\"")) << after.toStdString();
        } else {
            EXPECT_EQ(after, before);
        }
        if (!elsewhere && c.outcome != Replaced) EXPECT_EQ(kyttest::FolderBytes(dataFolder), folderBefore);
        const auto messages = prompts->RecordsOf(PromptKind::Message);
        ASSERT_EQ(messages.size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(messages.back().text, "'" + path + "' already exists. Replace it?");
            EXPECT_EQ(messages.back().defaultButton, 2);
            EXPECT_EQ(messages.back().title, roster ? "FAID Export" : "Data Export");
        }
        if (ownFile) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(path);
        }
    }
};

// The data folder (0), another folder (1), the data folder through a link to it (2), and a folder whose name is the
// data folder's in other letter case, which on this system is another folder (3).
TEST_F(ExportTargetTest, AnExportNeverWritesOverTheDataFolderAndReplacesOtherFilesOnlyWhenTold) {
    const std::vector<Case> cases = {
        {0, "Ann.60D", Existing, {}, Refused},        {0, "Ann.60R", Existing, {}, Refused},
        {0, "Ann.60C", Existing, {}, Refused},        {0, "Ann.60L", Existing, {}, Refused},
        {0, "Ann.60A", Existing, {}, Refused},        {0, "ann.60d", Missing, {}, Refused},
        {0, "Zoe.60L", Missing, {}, Refused},         {0, "Admin.60C", Missing, {}, Refused},
        {0, "Aircraft.dat", Existing, {}, Refused},   {0, "GlobalOptions.dat", Existing, {}, Refused},
        {0, "AIRCRAFT.DAT", Missing, {}, Refused},    {0, "NotificationsCrew.dat", Missing, {}, Refused},
        {0, "Ann.60L.pending", Missing, {}, Refused}, {1, "elsewhere.60D", LinkToCrewFile, {}, Refused},
        {1, "roster.csv", ReadOnly, {}, Refused},     {1, "roster.csv", Existing, kytYes, Replaced},
        {1, "roster.csv", Existing, kytNo, Kept},     {0, "export.csv", Existing, kytNo, Kept},
        {0, "export.csv", Missing, {}, Replaced},     {2, "Ann.60D", Existing, {}, Refused},
        {2, "aircraft.dat", Missing, {}, Refused},    {3, "Aircraft.dat", Missing, {}, Replaced},
        {3, "Ann.60D", Existing, kytYes, Replaced},
    };
    const QString dataFolder = DataFolder();
    const QString linkedFolder = output.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::link(dataFolder, linkedFolder));
    const QString otherCase = QDir(output.path()).filePath(QDir(dataFolder).dirName().toUpper()) + u'/';
    ASSERT_NE(QDir(otherCase).dirName(), QDir(dataFolder).dirName());
    ASSERT_TRUE(QDir().mkpath(otherCase));
    const QStringList folders = {dataFolder, output.path() + u'/', linkedFolder + u'/', otherCase};
    ExportToEach(cases, folders, {folders[1], otherCase});
}

// The data folder mounted a second time, as a share mounted under two paths is: the same folder, refused as it is.
TEST_F(ExportTargetTest, AnExportThroughASecondMountOfTheDataFolderIsRefusedAsTheFolderItselfIs) {
    const QString mountPoint = output.filePath(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    const kyttest::SecondMount mount(DataFolder(), mountPoint);
    if (!mount.Why().isEmpty()) GTEST_SKIP() << mount.Why().toStdString();
    const std::vector<Case> cases = {
        {0, "Aircraft.dat", Existing, {}, Refused},
        {0, "Ann.60D", Existing, {}, Refused},
        {0, "ann.60d", Missing, {}, Refused},
        {0, "AIRCRAFT.DAT", Missing, {}, Refused},
        {0, "GlobalOptions.dat", Existing, {}, Refused},
        {0, "export.csv", Missing, {}, Replaced},
    };
    ExportToEach(cases, {mountPoint + u'/'}, {});
}

// The data folder through a FUSE mirror of it or of the folder above it, where it shows under a device of its own: the
// same folder, refused as it is; and a folder that holds the data folder's files (as a copy or a backup does) takes no
// file of their names either.
TEST_F(ExportTargetTest, AnExportThroughAMirrorOfTheDataFolderIsRefusedAsTheFolderItselfIs) {
    const kyttest::OtherPathsTo other(DataFolder());
    if (!other.MirrorsMissing().isEmpty()) GTEST_SKIP() << other.MirrorsMissing().toStdString();
    const QString copy = output.filePath(QStringLiteral("copy")) + u'/';
    ASSERT_TRUE(QDir().mkpath(copy));
    ASSERT_TRUE(QFile::copy(DataFolder() + "Ann.60D", copy + "Ann.60D"));
    const std::vector<Case> cases = {
        {0, "Aircraft.dat", Existing, {}, Refused}, {0, "Ann.60D", Existing, {}, Refused},
        {0, "ann.60d", Missing, {}, Refused},       {0, "Zoe.60L", Missing, {}, Refused},
        {0, "export.csv", Missing, {}, Replaced},   {1, "GlobalOptions.dat", Existing, {}, Refused},
        {1, "ANN.60C", Existing, {}, Refused},      {1, "export.csv", Missing, {}, Replaced},
        {2, "Aircraft.dat", Missing, {}, Refused},  {2, "export.csv", Missing, {}, Replaced},
    };
    ExportToEach(cases, {other.Mirrored() + u'/', other.ParentMirrored() + u'/', copy}, {copy});
}

// A program that only views its data folder (it may write the files, not the folder), reaching it through a mirror:
// no file can be made in either to tell that they are one, yet a data file's name is refused before any question.
TEST_F(ExportTargetTest, AViewerThroughAMirrorIsRefusedBeforeAnyQuestion) {
    QDir().mkpath(output.filePath(QStringLiteral("mirror")));
    // The viewer may read the folder, through the mirror too, as the user of a shared folder may.
    for (const QString& folder : {output.path(), DataFolder()})
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    const kyttest::FuseMirror mirror(DataFolder(), output.filePath(QStringLiteral("mirror")));
    if (!mirror.Why().isEmpty()) GTEST_SKIP() << mirror.Why().toStdString();
    const kyttest::FolderTakingNoLocks viewer(DataFolder());
    const std::vector<Case> cases = {
        {0, "Ann.60D", Existing, {}, Refused},
        {0, "Aircraft.dat", Existing, {}, Refused},
        {0, "Zoe.60D", Missing, {}, Refused},
    };
    ExportToEach(cases, {output.filePath(QStringLiteral("mirror")) + u'/'}, {});
}

// ---- roster export ----

TEST_F(ExportTest, RosterLinesNameThePeriodsWithEnglishMonthsWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    struct Case {
        QString name;
        double date;
        int on;
        int off;
        QString line;
    };
    const std::vector<Case> cases = {
        {"Crew1", Date(2019, 3, 5), 530, 1415, "Crew1,5 Mar 2019 0530,5 Mar 2019 1415"},
        {"Crew1", Date(2019, 3, 5), 2200, 200, "Crew1,5 Mar 2019 2200,6 Mar 2019 0200"},
        {"Crew1", Date(2019, 6, 30), 0, 500, "Crew1,30 Jun 2019 0000,30 Jun 2019 0500"},
        {"Crew1", Date(2019, 12, 31), 2300, 100, "Crew1,31 Dec 2019 2300,1 Jan 2020 0100"},
        {"Smith, J", Date(2019, 9, 1), 900, 1000, "Smith  J,1 Sep 2019 0900,1 Sep 2019 1000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FAIDExport::RosterLine(c.name, c.date, c.on, c.off), c.line);
}

TEST_F(ExportTest, TheRosterHoldsEverySetPeriodInCrewDayAndPeriodOrder) {
    MakeCrewMember(QStringLiteral("Crew1"));
    MakeCrewMember(QStringLiteral("Crew2"));
    const double day0 = Date(2019, 3, 5);
    StoreDay(QStringLiteral("Crew1"), day0, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(530, 1415)); });
    StoreDay(QStringLiteral("Crew1"), day0 + 1, [](kytdb::PilotHours& hours) { hours.setDuty(2, Period(2200, 200)); });
    StoreDay(QStringLiteral("Crew1"), day0 + 2, [](kytdb::PilotHours& hours) {
        hours.setDuty(1, Period(0, 500));
        hours.setDuty(2, Period(1800, 2000));
    });
    StoreDay(QStringLiteral("Crew1"), day0 + 4, [](kytdb::PilotHours& hours) { hours.setDuty(1, Period(900, 1000)); });
    FAIDExport exporter;
    QSignalSpy percentages(&exporter, &FAIDExport::Percentage);
    exporter.BeginningDate = day0;
    exporter.EndingDate = day0 + 3;
    exporter.ExportFilePath = output.filePath(QStringLiteral("roster.avr"));
    exporter.Export({"Crew2", "Crew1"});
    EXPECT_EQ(kyttest::ReadAll(exporter.ExportFilePath),
              "Crew1,5 Mar 2019 0530,5 Mar 2019 1415\r\n"
              "Crew1,6 Mar 2019 2200,7 Mar 2019 0200\r\n"
              "Crew1,7 Mar 2019 0000,7 Mar 2019 0500\r\n"
              "Crew1,7 Mar 2019 1800,7 Mar 2019 2000\r\n");
    // Three days of duty against an estimate of six records.
    EXPECT_EQ(Percents(percentages), (QList<int>{17, 33, 50, 100}));

    exporter.ExportFilePath = output.filePath(QStringLiteral("missing/roster.avr"));
    EXPECT_THROW(exporter.Export({"Crew1"}), kytdb::KytError);
}

// Texts the file's code page cannot hold (a name typed before such characters were refused) are counted by whole
// characters, so that the message tells how many were lost.
TEST(CsvRowTest, TextsAreQuotedAndCharactersTheCodePageCannotHoldAreCounted) {
    CsvRow row;
    row.AddText(QString::fromUtf8("caf\u00e9 \"x\""));
    row.AddText(QString::fromUtf8("Tsuru \u9db4 \U0001F600"));
    row.AddNumber(-5);
    row.AddHours(0.1f);
    row.AddBoolean(true);
    row.AddBoolean(false);
    row.AddDate(Date(2031, 12, 1));
    EXPECT_EQ(row.Bytes(), "\"caf\xe9 \"\"x\"\"\",\"Tsuru ? ?\",-5,0.1,True,,2031-12-01\r\n");
    EXPECT_EQ(row.Replaced(), 2);
}

TEST(RecordCounterTest, CountsWholePercentsAndStartsAgainPastTheEstimate) {
    RecordCounter counter;
    QSignalSpy spy(&counter, &RecordCounter::DonePercent);
    counter.setRecordCount(3);
    for (int i = 0; i < 3; ++i) counter.DoneRecord();
    EXPECT_EQ(Percents(spy), (QList<int>{33, 67, 100}));
    counter.DoneRecord();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(counter.RecordCount(), 500);
    EXPECT_EQ(counter.CurrentIndex(), 0);

    counter.setRecordCount(0);
    counter.DoneRecord();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(counter.CurrentIndex(), 0);
}

}  // namespace
