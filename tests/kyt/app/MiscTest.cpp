/*
 * Checks the small helpers for paths, dates, fonts, files and captions that the rest of the
 * program calls. Pure functions are run over tables of cases, while those that touch the disk or
 * the user run in a fixture with a temporary folder of its own and the recording prompts. A test
 * that expects a message queues the answer before the call and reads the record after it. The
 * failing cases matter as much as the others: several check that a refused step leaves the files
 * as they were.
 */
#include "kyt/app/Misc.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>

#include "kyt/toolkit/TestEnvironment.h"
#include "kytdb/core/ErrorDescriptions.h"
#include "tests/kyt/support/KytWidgetTest.h"
#include "tests/support/RefusedSteps.h"
#include "tests/support/TestSupport.h"

using namespace kyt;

namespace {

TEST(MiscPathTest, PathPiecesAsTheTableSays) {
    struct Case {
        const char* what;
        // The functions in the table each take one string and return one, so a plain function
        // pointer lets a single loop run all five of them.
        QString (*call)(const QString&);
        QString argument;
        QString expected;
    };
    // A folder keeps its closing separator, and a drive's colon counts as one: "C:Pilot" gives
    // "C:". The extension is whatever follows the last dot, even across a separator, so
    // "C:\My.Data\Pilot" gives "Data\Pilot". A drive root is cut from the trimmed path, and a
    // share's root is the server and share closed with the path's own kind of slash:
    // "//server/share" becomes "//server/share/". A quote is taken off either end by itself,
    // without needing its partner.
    const std::vector<Case> cases{
        {"folder of a Windows path", Misc::GetFolderOfPath, "C:\\Data\\Pilot.60C", "C:\\Data\\"},
        {"folder after a drive", Misc::GetFolderOfPath, "C:Pilot", "C:"},
        {"folder of a bare name", Misc::GetFolderOfPath, "Pilot.60C", ""},
        {"folder of this system's path", Misc::GetFolderOfPath, "/home/crew/Kyt/Alice.60D", "/home/crew/Kyt/"},
        {"extension in a folder name", Misc::GetFileExtension, "C:\\My.Data\\Pilot", "Data\\Pilot"},
        {"extension", Misc::GetFileExtension, "/data/Alice.60C", "60C"},
        {"no extension", Misc::GetFileExtension, "/data/Alice", ""},
        {"drive root", Misc::GetDriveRoot, "  C:\\Data\\Pilot ", "C:\\"},
        {"network share root", Misc::GetDriveRoot, "\\\\server\\share\\Kyt\\Alice.60D", "\\\\server\\share\\"},
        {"network share alone", Misc::GetDriveRoot, "//server/share", "//server/share/"},
        {"root of this system", Misc::GetDriveRoot, "/", "/"},
        {"quotes both ends", Misc::StripQuotes, "\"C:\\Data\"", "C:\\Data"},
        {"one quote alone", Misc::StripQuotes, "\"", ""},
        {"quote at the start only", Misc::StripQuotes, "\"C:\\Data", "C:\\Data"},
        {"empty", Misc::StripQuotes, "", ""},
        {"duties before duty", Misc::ReplaceDutyPlaceholdersInText, "_ds and _d Times", "Duties and Duty Times"},
        {"any letter case", Misc::ReplaceDutyPlaceholdersInText, "_DS, _D Time 1:", "Duties, Duty Time 1:"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(c.argument), c.expected) << c.what;
}

TEST(MiscPathTest, CalendarAndSmallHelpers) {
    // Without a year February has 28 days. With one, the century rule holds: 1900 divides by 100
    // but not by 400 and has 28, while 2000 divides by 400 and has 29.
    EXPECT_EQ(Misc::DaysInMonth(2), 28);
    EXPECT_EQ(Misc::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(Misc::DaysInMonth(2, 2000), 29);
    EXPECT_EQ(Misc::DaysInMonth(2, 2024), 29);
    EXPECT_EQ(Misc::DaysInMonth(4, 2024), 30);
    EXPECT_EQ(Misc::DaysInMonth(12), 31);
    // A month out of range raises an error instead of returning a count that a caller might go on
    // with.
    kyttest::ExpectKytError([] { Misc::DaysInMonth(13); }, 9, "Subscript out of range");
    EXPECT_TRUE(Misc::IsLeapYear(2000));
    EXPECT_FALSE(Misc::IsLeapYear(2100));
    EXPECT_TRUE(Misc::CollectionContains({"Alice", "Bob"}, "Bob"));
    // Letter case counts here, unlike in the wildcard matching of file names.
    EXPECT_FALSE(Misc::CollectionContains({"Alice", "Bob"}, "bob"));
    EXPECT_TRUE(Misc::ToBoolean(-1));
    EXPECT_FALSE(Misc::ToBoolean(0));
    EXPECT_FALSE(TestEnvironment::IsRunningInIde());
}

TEST(MiscPathTest, ShortDateFormatShowsTheWeekday) {
    // A QLocale made without arguments is a copy of the default one, so it must be taken before
    // the default is changed.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    const QString pattern = Misc::GetShortDateFormatWithDay();
    EXPECT_TRUE(pattern.startsWith("ddd ")) << pattern.toStdString();
    // The locale's "d/M/yy" with the whole year, which a picker must take as it is typed.
    EXPECT_EQ(pattern, "ddd d/M/yyyy");
    // The default locale belongs to the whole process and would change the dates in later tests.
    // The checks above are EXPECTs, which go on after a failure, so this line is reached either
    // way.
    QLocale::setDefault(saved);
}

TEST(MiscPathTest, WildcardsAreOnlyStarAndQuestionMark) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern must cover the whole name, ignoring letter case. "?" stands for exactly one
    // character, so "?.60D" does not fit "Alice.60D"; "*" stands for any number, none included, so
    // it fits the empty name. The star also runs across dots: in "a.b.c" it takes "a.b" before
    // ".c". Brackets stand for themselves and form no character set, since crew file names may
    // hold them.
    const std::vector<Case> cases{
        {"Alice.60D", "*.60D", true},
        {"alice.60d", "*.60D", true},
        {"Alice.60D", "Alic?.60?", true},
        {"Alice.60D", "A*e.*", true},
        {"Alice.60D", "*.60C", false},
        {"Alice.60D", "?.60D", false},
        {"[x].60D", "[x].60D", true},
        {"x.60D", "[x].60D", false},
        {"Alice", "*", true},
        {"", "*", true},
        {"Alice", "", false},
        {"a.b.c", "*.c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Misc::WildcardMatch(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(MiscFontTest, TheFontDescriptionScalesToTheDevice) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(9.6);
    font.setBold(true);
    font.setItalic(true);
    const Misc::LogFont at96 = Misc::FontToLogFont(font, 96);
    // The height is in pixels, and its minus sign means the height of the characters and not of
    // the line's cell, as in the Windows LOGFONT: -10 * 96 / 72 = -13.3, rounded to -13.
    EXPECT_EQ(at96.height, -13);  // 10 points at 96 dpi
    EXPECT_EQ(at96.weight, 700);
    EXPECT_EQ(at96.italic, 1);
    EXPECT_EQ(at96.underline, 0);
    EXPECT_STREQ(at96.faceName.data(), "DejaVu Sans");
    font.setBold(false);
    font.setPointSize(8);
    EXPECT_EQ(Misc::FontToLogFont(font, 120).height, -13);  // -8 * 120 / 72 = -13.3
    EXPECT_EQ(Misc::FontToLogFont(font, 120).weight, 400);
    font.setFamily(QString(40, u'x'));
    // The 40 characters are cut to 31, which leaves room for the closing null, so the name can
    // still be read as a C string.
    EXPECT_EQ(std::string(Misc::FontToLogFont(font, 96).faceName.data()).size(), 31u);
}

class MiscFileTest : public kyttest::KytWidgetTest {
protected:
    QString Path(const QString& name) const { return folder.path() + "/" + name; }
    void Make(const QString& name, const QByteArray& bytes = "x") { kyttest::WriteAll(Path(name), bytes); }

    // A new, empty folder for each test, apart from the crew data folder, so that whole listings
    // can be compared. It is removed along with the fixture.
    QTemporaryDir folder;
};

TEST_F(MiscFileTest, FoldersAreMadeOnceAndTested) {
    EXPECT_TRUE(Misc::TryMakeDirectory(Path("Backups")));
    // False means that no folder was made, not that none is there: a second call on the same path
    // is refused, and so is one whose parent folders are missing.
    EXPECT_FALSE(Misc::TryMakeDirectory(Path("Backups")));
    EXPECT_FALSE(Misc::TryMakeDirectory(Path("No/Such/Parent")));
    Make("Alice.60D");
    EXPECT_TRUE(Misc::DirectoryExists(Path("Backups")));
    // A plain file counts as well: the answer is that something exists at the path, not that it is
    // a folder.
    EXPECT_TRUE(Misc::DirectoryExists(Path("Alice.60D")));
    EXPECT_FALSE(Misc::DirectoryExists(Path("Missing")));

    EXPECT_TRUE(Misc::DirectoryExistsWithMessage(Path("Backups")));
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(Misc::DirectoryExistsWithMessage(Path("Missing")));
    const auto& message = prompts->Records().back();
    EXPECT_EQ(message.text, "The directory: " + Path("Missing") + " does not exist");
    EXPECT_EQ(message.title, "Files");
    EXPECT_EQ(message.icon, kytCritical);
    EXPECT_EQ(message.buttons, kytOKOnly);
}

TEST_F(MiscFileTest, ListingAndDeletingMatchWildcards) {
    Make("Alice.60D");
    Make("Bob.60D");
    Make("bob.60C");
    Make(".hidden.60D");
    QDir(folder.path()).mkdir("Folder.60D");
    // Without attributes only ordinary, visible files are listed. The flags in the next call add
    // hidden files and folders to these instead of replacing them.
    EXPECT_EQ(Misc::ListFiles(Path("*.60D")), (QStringList{"Alice.60D", "Bob.60D"}));
    EXPECT_EQ(Misc::ListFiles(Path("*.60D"), Misc::kytAttrDirectory | Misc::kytAttrHidden),
              (QStringList{".hidden.60D", "Alice.60D", "Bob.60D", "Folder.60D"}));
    // The order ignores letter case: "bob.60C" comes first because C precedes D, where a plain
    // comparison of bytes would put the capital B first.
    EXPECT_EQ(Misc::ListFiles(Path("b?b.*")), (QStringList{"bob.60C", "Bob.60D"}));
    EXPECT_TRUE(Misc::ListFiles(Path("Nobody.*")).isEmpty());
    EXPECT_TRUE(Misc::ListFiles(Path("Missing/*.60D")).isEmpty());
    EXPECT_TRUE(Misc::FileExists(Path("ALICE.60D")));
    EXPECT_FALSE(Misc::FileExists(Path("Folder.60D")));

    EXPECT_FALSE(Misc::TryDeleteFile(Path("Nobody.*")));
    // The pattern takes both Bob.60D and bob.60C. One call deletes every file that fits, and it
    // returns false only when, as above, nothing did.
    EXPECT_TRUE(Misc::TryDeleteFile(Path("B*.60?")));
    EXPECT_EQ(Misc::ListFiles(Path("*")), QStringList{"Alice.60D"});
    EXPECT_TRUE(QDir(Path("Folder.60D")).exists());
}

TEST_F(MiscFileTest, CanCreateFileNeverChangesAnExistingFile) {
    Make("Export.csv", "kept");
    EXPECT_TRUE(Misc::CanCreateFile(Path("Export.csv")));
    EXPECT_EQ(kyttest::ReadAll(Path("Export.csv")), "kept");
    EXPECT_TRUE(Misc::CanCreateFile(Path("New.csv")));
    EXPECT_FALSE(QFile::exists(Path("New.csv")));
    // Hidden files are listed too, so that anything left behind by trying out the name would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Export.csv"});
    EXPECT_FALSE(Misc::CanCreateFile(Path("Missing/New.csv")));
    EXPECT_FALSE(Misc::CanCreateFile(folder.path()));
}

TEST_F(MiscFileTest, CopyingReplacesTheTargetOrSaysWhy) {
    Make("Alice.60D", "new days");
    Make("Target.60D", "old days");
    EXPECT_TRUE(Misc::CopyFileWithMessage(Path("Alice.60D"), Path("Target.60D")));
    EXPECT_EQ(kyttest::ReadAll(Path("Target.60D")), "new days");
    EXPECT_TRUE(Misc::CopyFileIfExists(Path("Alice.60D"), Path("Copy.60D")));
    // A missing source is an ordinary false here: no answer is queued, for no message is expected.
    EXPECT_FALSE(Misc::CopyFileIfExists(Path("Nobody.60D"), Path("Copy2.60D")));
    EXPECT_FALSE(QFile::exists(Path("Copy2.60D")));
}

// A copy that fails names what failed on its way, the source's reading, the target's folder or the copy's write with
// its sync, and the system's reason; the target stays as it was.
TEST_F(MiscFileTest, ACopyThatFailsSaysWhatFailedAndWhy) {
    Make("Alice.60D", "new days");
    Make("Target.60D", "old days");
    const auto writeFailed = [&](int error) {
        return "The file '" + Path("Target.60D") +
               "' could not be written: " + kytdb::ErrorDescriptions::SystemReason(error);
    };
    const struct {
        const char* source;
        const char* target;
        // The error that the copy's sync is made to fail with, or 0 in the rows that fail through
        // a missing source or target folder instead.
        int refusedSync;
        QString failed;
    } cases[] = {
        {"Nobody.60D", "Target.60D", 0,
         "The file '" + Path("Nobody.60D") + "' could not be read: No such file or directory"},
        {"Alice.60D", "Missing/Target.60D", 0,
         "The folder '" + Path("Missing") + "' could not be opened: No such file or directory"},
        {"Alice.60D", "Target.60D", EIO, writeFailed(EIO)},
        {"Alice.60D", "Target.60D", ENOSPC, writeFailed(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failed.toStdString());
        prompts->AnswerMessage(kytOK);
        {
            // The copy's own sync is the first: it fails the write, and the target keeps its bytes.
            const kyttest::RefusedSteps::RefusedSyncs refused(kyttest::RefusedSteps::OnlySync(1, c.refusedSync));
            EXPECT_FALSE(Misc::CopyFileWithMessage(Path(c.source), Path(c.target)));
        }
        // The refusal ended with the block above, so the checks and the next row's preparation
        // work with ordinary syncs.
        ASSERT_FALSE(prompts->Records().empty());
        const auto& message = prompts->Records().back();
        EXPECT_EQ(message.text,
                  "Error copying file: " + Path(c.source) + " to destination: " + Path(c.target) + ". " + c.failed);
        EXPECT_EQ(message.title, "Copying Error");
        EXPECT_EQ(message.icon, kytExclamation);
        // The rows share this target, so each one also relies on the row before having left it
        // whole.
        EXPECT_EQ(kyttest::ReadAll(Path("Target.60D")), "old days");
    }
}

TEST_F(MiscFileTest, TheDesktopServicesGoThroughThePromptService) {
    EXPECT_EQ(Misc::GetAppDataFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_FALSE(Misc::GetAppDataFolder().endsWith('/'));

    // The chosen folder comes back without its closing slash, and an empty answer below stays
    // empty instead of turning into a path.
    prompts->AnswerFolder(Path("Backups/"));
    EXPECT_EQ(Misc::BrowseForFolder(nullptr, "Choose the backup folder", true), Path("Backups"));
    EXPECT_EQ(prompts->Records().back().text, "Choose the backup folder");
    prompts->AnswerFolder("");
    EXPECT_EQ(Misc::BrowseForFolder(nullptr, "Choose", false), "");

    prompts->SetPrinterNames({"Office"});
    EXPECT_TRUE(Misc::IsPrinterInstalled());
    prompts->SetPrinterNames({});
    // Queued only now, since the question with a printer present must pass without a message.
    prompts->AnswerMessage(kytOK);
    EXPECT_FALSE(Misc::IsPrinterInstalled());
    EXPECT_EQ(prompts->Records().back().text, "There is no printer installed.");
    EXPECT_EQ(prompts->Records().back().title, "Printing");
    EXPECT_EQ(prompts->Records().back().icon, kytCritical);
}

TEST_F(MiscFileTest, PlaceholdersChangeInCaptionsOfLabelsBoxesAndFramesOnly) {
    QWidget window;
    auto* label = new QLabel("_d Times", &window);
    auto* check = new QCheckBox("Split _ds", &window);
    auto* option = new QRadioButton("_d Time 1:", &window);
    auto* frame = new QGroupBox("_ds", &window);
    // This label lies one level deeper, inside the frame, so the replacement has to go down
    // through the children's children too.
    auto* nested = new QLabel("_D", frame);
    auto* button = new QPushButton("_d", &window);
    // The longer "_ds" has to be replaced before "_d", or "Split _ds" would end up as "Split
    // Dutys". Push buttons keep their text, although they share a base class with the check box
    // and the radio button.
    Misc::ReplaceDutyPlaceholders(&window);
    EXPECT_EQ(label->text(), "Duty Times");
    EXPECT_EQ(check->text(), "Split Duties");
    EXPECT_EQ(option->text(), "Duty Time 1:");
    EXPECT_EQ(frame->title(), "Duties");
    EXPECT_EQ(nested->text(), "Duty");
    EXPECT_EQ(button->text(), "_d");

    QComboBox combo;
    Misc::SetComboDropDownWidth(&combo, 300);
    // The width goes to the list that drops down, as a minimum, so long entries can be read
    // without widening the box itself.
    EXPECT_EQ(combo.view()->minimumWidth(), 300);
}

}  // namespace
