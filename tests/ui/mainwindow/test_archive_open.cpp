// Opening a ZIP archive, a tape and a damaged tape in the real main window,
// through F3, the command line and drops: the screens inside are listed,
// named in the caption and stepped through.
#include "support/Children.h"
#include "support/FileDrops.h"
#include "support/ProgramFixture.h"
#include "support/DiskImages.h"
#include "support/SpectrumFiles.h"
#include "ui/filelist/FileListWindow.h"

#include <QApplication>
#include <QTest>

#include <fstream>

using namespace pxw;

namespace {

// A tape: a header "SCREEN" with a red screen, then a headerless green one.
test::Bytes twoScreenTape()
{
    test::Bytes tap;
    test::appendTapBlock(tap, 0x00, test::headerData(3, "SCREEN", 6912));
    test::appendTapBlock(tap, 0xFF, test::paperScreen(2));
    test::appendTapBlock(tap, 0xFF, test::paperScreen(4));
    return tap;
}

void writeFile(const std::string& path, const test::Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

class ArchiveOpenTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:

    // The drag and the drop of files onto the picture, as a file manager's.
    void drop(const std::vector<std::string>& files)
    {
        QVERIFY(test::dropFiles(test::child<PictureView>(mainWindow, "pictureView"), files));
    }

private slots:
    void init()
    {
        reset();
        start();
    }

    void cleanup() { stop(); }

    void zipIsListedAndSteppedInMemberOrder()
    {
        test::writeZip(path("games.zip"), {{"game.tap", twoScreenTape()},
                                           {"readme.txt", test::Bytes{'x'}},
                                           {"game.sna", test::sna48(test::paperScreen(1))}});
        openAsUser(path("games.zip"));
        QVERIFY(dialogs->errors.empty());
        QCOMPARE(fileList().count(), 3);
        QCOMPARE(program->windows.fileListWindow->windowTitle(), QStringLiteral("File List.  Files: 3"));
        const struct {
            QString title;
            QColor colour;
        } steps[] = {
            {"Pixwell - [games.zip/1 game.tap/1 SCREEN]", QColor(200, 0, 0)},
            {"Pixwell - [games.zip/1 game.tap/2 SCREEN]", QColor(0, 200, 0)},
            {"Pixwell - [games.zip/3 game.sna/Screen]", QColor(0, 0, 200)},
            {"Pixwell - [games.zip/1 game.tap/1 SCREEN]", QColor(200, 0, 0)},  // wrapped round
        };
        for (const auto& s : steps) {
            QCOMPARE(mainWindow->windowTitle(), s.title);
            QCOMPARE(shownColour(), s.colour);
            QCOMPARE(mainWindow->toolTip(), QString::fromStdString(path("games.zip")));
            QVERIFY(test::action(mainWindow, "colorAction")->isEnabled());
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        }
        QVERIFY(dialogs->errors.empty());
    }

    void tapeOnTheCommandLineListsItsScreens()
    {
        stop();
        writeFile(path("game.tap"), twoScreenTape());
        start(path("game.tap"));
        QTRY_COMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [game.tap/1 SCREEN]"));
        QCOMPARE(fileList().count(), 2);
        QCOMPARE(shownColour(), QColor(200, 0, 0));
    }

    void droppedTapeFillsTheList()
    {
        // One tape opens as F3 would, named by its extension or, without
        // one, by its content; the first screen is shown.
        writeFile(path("game.tap"), twoScreenTape());
        writeFile(path("GAME"), twoScreenTape());
        const struct {
            const char* name;
            QString title;
            int count;
        } cases[] = {{"game.tap", "Pixwell - [game.tap/1 SCREEN]", 2}, {"GAME", "Pixwell - [GAME/1 SCREEN]", 4}};
        for (const auto& c : cases) {
            drop({path(c.name)});
            QVERIFY(dialogs->errors.empty());
            QCOMPARE(mainWindow->windowTitle(), c.title);
            QCOMPARE(fileList().count(), c.count);
            QCOMPARE(program->windows.fileListWindow->windowTitle(),
                     QStringLiteral("File List.  Files: %1").arg(c.count));
            QCOMPARE(shownColour(), QColor(200, 0, 0));
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
            QCOMPARE(shownColour(), QColor(0, 200, 0));
        }

        // Several files join the list, a tape with its screens; the shown
        // entry stays current.
        writeFile(path("A.scr"), test::paperScreen(6));
        drop({path("game.tap"), path("A.scr")});
        QVERIFY(dialogs->errors.empty());
        QCOMPARE(fileList().count(), 5);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [GAME/2 SCREEN]"));
    }

    void damagedTapeIsReportedAndTheViewerGoesOn()
    {
        writeFile(path("A.scr"), test::paperScreen(4));
        openAsUser(path("A.scr"));
        QCOMPARE(shownColour(), QColor(0, 200, 0));
        test::Bytes cut = twoScreenTape();
        cut.resize(cut.size() / 2);
        writeFile(path("cut.tap"), cut);
        openAsUser(path("cut.tap"));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
        QVERIFY(dialogs->errors[0].startsWith(QStringLiteral("Cannot read cut.tap: ")));
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [A.scr]"));
        QCOMPARE(fileList().count(), 1);
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(shownColour(), QColor(0, 200, 0));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
    }

    // A tape cut inside its second screen shows the first, and says once,
    // after the listing, that the rest is damaged; stepping adds no box.
    void cutTapeShowsItsIntactScreenAndWarnsOnce()
    {
        test::Bytes cut = twoScreenTape();
        cut.resize(cut.size() - 100);
        writeFile(path("cut.tap"), cut);
        openAsUser(path("cut.tap"));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));
        QCOMPARE(dialogs->errors[0], QStringLiteral("cut.tap: the tape ends inside block 3"));
        QCOMPARE(fileList().count(), 1);
        QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [cut.tap/1 SCREEN]"));
        QCOMPARE(shownColour(), QColor(200, 0, 0));
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_Space);
        QCOMPARE(shownColour(), QColor(200, 0, 0));
        QCOMPARE(dialogs->errors.size(), std::size_t(1));

        // Dropped with another file, it is listed beside it, warned of once.
        writeFile(path("A.scr"), test::paperScreen(4));
        drop({path("A.scr"), path("cut.tap")});
        QCOMPARE(dialogs->errors.size(), std::size_t(2));
        QCOMPARE(dialogs->errors[1], QStringLiteral("cut.tap: the tape ends inside block 3"));
        QCOMPARE(fileList().count(), 2);
    }

    // Members that cannot be read are named with their reasons in one box
    // after the listing; what reads is shown, and an archive of only such
    // members is not said to hold no screens.
    void unreadableMembersAreNamedInOneBox()
    {
        const QStringList members{"locked.tap", "crc.tap", "huge.z80", "cut.tap"};
        for (const bool withScreen : {true, false}) {
            const std::string zip = path(withScreen ? "mixed.zip" : "damaged.zip");
            test::writeDamagedMembersZip(zip, withScreen);
            const std::size_t before = dialogs->errors.size();
            openAsUser(zip);
            QCOMPARE(dialogs->errors.size(), before + 1);
            const QString box = dialogs->errors.back();
            QCOMPARE(box.count(QLatin1Char('\n')), members.size() - 1);
            for (const QString& member : members)
                QVERIFY2(box.contains(member), qPrintable(box));
            QVERIFY2(!box.contains(QStringLiteral("No screens")), qPrintable(box));
            if (withScreen)
                QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [mixed.zip/5 good.scr]"));
        }
    }

    // A disk image or archive without a screen says so by its name when the
    // list stays empty. Beside listed entries a disk adds nothing and the
    // current entry is shown again without a word; a tape or ZIP archive
    // still says it holds none.
    void aContainerWithoutScreensSaysItHoldsNone()
    {
        test::Bytes headerOnly;
        test::appendTapBlock(headerOnly, 0x00, test::headerData(3, "NOTHING", 100));
        test::appendTapBlock(headerOnly, 0xFF, test::Bytes(100, 0));
        const std::string scl = std::string("SINCLAIR") + std::string(2048 - 8, '\0');  // no files
        writeFile(path("slideshow.scl"), test::Bytes(scl.begin(), scl.end()));
        writeFile(path("empty.trd"), test::trdImage({}));
        writeFile(path("none.tap"), headerOnly);
        test::writeZip(path("none.zip"), {{"readme.txt", test::Bytes{'x'}}});
        const struct {
            const char* name;
            bool sayBesideEntries;
        } cases[] = {{"slideshow.scl", false}, {"empty.trd", false}, {"none.tap", true}, {"none.zip", true}};
        for (const auto& c : cases) {
            const QString said = QString::fromLatin1(c.name) + QStringLiteral(" holds no screens");
            dialogs->errors.clear();
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F6);  // an empty list
            openAsUser(path(c.name));
            QCOMPARE(dialogs->errors, std::vector<QString>{said});
            QCOMPARE(fileList().count(), 0);

            dialogs->errors.clear();
            writeFile(path("A.scr"), test::paperScreen(2));
            openAsUser(path("A.scr"));
            openAsUser(path(c.name));
            QCOMPARE(dialogs->errors, c.sayBesideEntries ? std::vector<QString>{said} : std::vector<QString>{});
            QCOMPARE(fileList().count(), 1);
            QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [A.scr]"));
            QCOMPARE(shownColour(), QColor(200, 0, 0));
        }
    }

    // Stored and tape names show the Spectrum's own characters in the
    // caption and the status overlay; the export still offers ASCII.
    void storedAndTapeNamesShowTheSpectrumsCharacters()
    {
        writeFile(path("d.trd"), test::trdImage({{"\x7F" "84 `^", test::patternScreen(1)}}));
        test::Bytes tap;
        test::appendTapBlock(tap, 0x00, test::headerData(3, "\x7F" "84 `^", 6912));
        test::appendTapBlock(tap, 0xFF, test::paperScreen(2));
        writeFile(path("t.tap"), tap);
        const struct {
            const char* file;
            const char* caption;
            const char* exportName;
        } cases[] = {
            {"d.trd", "\xC2\xA9" "84 \xC2\xA3\xE2\x86\x91  ", "d-_84 `^"},
            {"t.tap", "t.tap/1 \xC2\xA9" "84 \xC2\xA3\xE2\x86\x91", "t-1 _84 `^"},
        };
        for (const auto& c : cases) {
            openAsUser(path(c.file));
            QCOMPARE(mainWindow->windowTitle(), QStringLiteral("Pixwell - [%1]").arg(QString::fromUtf8(c.caption)));
            QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F2);  // no answer queued: cancelled
            QCOMPARE(dialogs->saveRequests.back().fileName, QString::fromUtf8(c.exportName));
        }
        QVERIFY(dialogs->errors.empty());
    }
};

QTEST_MAIN(ArchiveOpenTest)
#include "test_archive_open.moc"
