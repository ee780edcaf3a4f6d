// The viewer's commands on the real main window: opening through the dialog
// seam, stepping through the list, the slide show, the bars, the borderless
// mode with its overlay, zoom, window scale and panning.
#include "ui/filelist/FileListWindow.h"
#include "support/ProgramFixture.h"
#include "ui/dialogs/IntervalDialog.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace pxw;

namespace {

QRect geometryOf(const QWidget* w) { return w->geometry(); }

}  // namespace

class ViewerTest : public QObject, public test::ProgramFixture {
    Q_OBJECT

private:
    const EntryList& list() const { return program->forms.Form2->entries->list(); }
    QColor shown() const { return form->Image->picture().pixelColor(128, 96); }

    void open(const std::string& file)
    {
        dialogs->openAnswers.push_back(FileDialogResult{QString::fromStdString(file), 1});
        QTest::keyClick(form, Qt::Key_F3);
    }

    // Three screens: A.scr red, B.scr green, C.scr blue.
    void openThree()
    {
        test::writeScreen(path("A.scr"), 2);
        test::writeScreen(path("B.scr"), 4);
        test::writeScreen(path("C.scr"), 1);
        open(path("B.scr"));
    }

private slots:
    void init()
    {
        reset();
        start();
    }

    void cleanup() { stop(); }

    void openAFileListsItsFolderAndShowsIt()
    {
        openThree();
        QCOMPARE(dialogs->openRequests.size(), std::size_t(1));
        const FileDialogRequest& r = dialogs->openRequests[0];
        QCOMPARE(r.title, QStringLiteral("Open Spectrum Screen..."));
        QCOMPARE(r.filter,
                 QStringLiteral("Spectrum Screens (*.scr,*.$c,*.$c!,*.s,*.trd,*.scl)|*.$c;*.$c!;*.scr;*.s;*.trd;*.scl"));
        QCOMPARE(r.defaultExt, QStringLiteral("$c"));
        QVERIFY(r.fileMustExist);
        QCOMPARE(list().count(), 3);
        QCOMPARE(form->CurrentIndex, 1);
        QCOMPARE(form->CurrentEntry, path("B.scr"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell - [B.scr]"));
        QCOMPARE(shown(), QColor(0, 200, 0));
        QVERIFY(dialogs->errors.empty());

        // A cancelled dialog changes nothing.
        QTest::keyClick(form, Qt::Key_F3);
        QCOMPARE(form->CurrentEntry, path("B.scr"));
    }

    void openAnUpperCaseDiskImageListsItsCatalogue()
    {
        std::string image(4096 + kScreenBytes, '\0');
        std::copy_n("PICTURE ", 8, image.begin());
        image[13] = 27;
        image[15] = 1;  // track 1
        for (std::size_t i = 4096 + kPixelBytes; i < image.size(); ++i)
            image[i] = 6 << 3;  // yellow
        std::ofstream(path("GAMES.TRD"), std::ios::binary) << image;
        open(path("GAMES.TRD"));
        QCOMPARE(list().count(), 1);
        QCOMPARE(form->CurrentEntry, path("GAMES.TRD") + "/PICTURE  > 4096,6912");
        QCOMPARE(program->forms.Form2->windowTitle(), QStringLiteral("File List.  Files: 1"));
        QCOMPARE(shown(), QColor(200, 200, 0));
    }

    void openAnEmptyDiskIntoAnEmptyListIsTheIndexError()
    {
        std::ofstream(path("EMPTY.TRD"), std::ios::binary) << std::string(4096, '\0');
        open(path("EMPTY.TRD"));
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (0)"}));
        QCOMPARE(form->CurrentEntry, std::string(1, '\0'));  // the scan's result stays
        QVERIFY(!form->ScreenLoaded);
        QCOMPARE(form->windowTitle(), QStringLiteral("Pixwell"));
    }

    void nextAndPreviousWrapAround()
    {
        // With an empty list both do nothing and report nothing.
        QTest::keyClick(form, Qt::Key_Space);
        QTest::keyClick(form, Qt::Key_Backspace);
        QVERIFY(dialogs->errors.empty());
        QVERIFY(!form->ScreenLoaded);

        openThree();
        struct Step {
            Qt::Key key;
            int index;
            QColor colour;
        };
        const Step steps[] = {
            {Qt::Key_Space, 2, QColor(0, 0, 200)},     {Qt::Key_Space, 0, QColor(200, 0, 0)},
            {Qt::Key_Backspace, 2, QColor(0, 0, 200)}, {Qt::Key_Backspace, 1, QColor(0, 200, 0)},
        };
        for (const Step& s : steps) {
            QTest::keyClick(form, s.key);
            QCOMPARE(form->CurrentIndex, s.index);
            QCOMPARE(shown(), s.colour);
        }
        form->NextPicture->click();
        QCOMPARE(form->CurrentIndex, 2);
        form->PrvPictrue->click();
        QCOMPARE(form->CurrentIndex, 1);

        // An index left past the end by deletions fails after moving on.
        form->CurrentIndex = 5;
        QTest::keyClick(form, Qt::Key_Space);
        QCOMPARE(dialogs->errors, (std::vector<QString>{"List index out of bounds (6)"}));
        QCOMPARE(form->CurrentIndex, 6);
    }

    void wheelStepsAre120UnitsAndAddUp()
    {
        openThree();
        const QPoint at = form->rect().center();
        const auto turn = [&](int delta) {
            QWheelEvent e(QPointF(at), QPointF(form->mapToGlobal(at)), {}, QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form, &e);
        };
        turn(-240);  // two notches toward the user: two steps forward
        QCOMPARE(form->CurrentIndex, 0);
        turn(60);
        QCOMPARE(form->CurrentIndex, 0);
        turn(60);  // adds up to a notch away: one step back
        QCOMPARE(form->CurrentIndex, 2);
    }

    void autoShowsTheNextScreenEachInterval()
    {
        openThree();
        form->SlideShow->setInterval(30);
        QTest::qWait(100);
        QCOMPARE(form->CurrentIndex, 1);  // ticks do nothing while Auto is off
        form->Auto->trigger();
        QVERIFY(form->Auto->isChecked());
        QTRY_COMPARE_WITH_TIMEOUT(form->CurrentIndex, 2, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(form->CurrentIndex, 0, 2000);
        QVERIFY(form->ShowHint);  // back on after each step
        form->Auto->trigger();
        const int stopped = form->CurrentIndex;
        QTest::qWait(100);
        QCOMPARE(form->CurrentIndex, stopped);
    }

    void slideShowGoesOnUnderAModalWindow()
    {
        openThree();
        form->SlideShow->setInterval(30);
        form->Auto->trigger();
        int seen = -1;
        dialogs->whileModal = [&](QDialog*) {
            QTest::qWait(150);
            seen = form->CurrentIndex;
            return int(QDialog::Accepted);
        };
        form->SetupInterval->trigger();
        QCOMPARE(dialogs->modalForms.back(), static_cast<QDialog*>(program->forms.Form5));
        QVERIFY(seen != 1);
    }

    void barsHideAndShowWithTheirSteps()
    {
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(256, 258));
        form->ShowToolBar1->trigger();
        QVERIFY(!form->ShowToolBar1->isChecked());
        QCOMPARE(form->clientHeight(), 216);
        QCOMPARE(form->Panel1->height(), 191);
        form->ShowStatusBar1->trigger();
        QCOMPARE(form->clientHeight(), 192);
        QCOMPARE(form->Panel1->height(), 192);
        form->ShowStatusBar1->trigger();
        form->ShowToolBar1->trigger();
        QCOMPARE(form->clientHeight(), 258);
        QCOMPARE(form->Panel1->height(), 192);
        QVERIFY(form->ShowToolBar1->isChecked() && form->ShowStatusBar1->isChecked());

        // 100 % with the tool bar hidden.
        form->ShowToolBar1->trigger();
        QTest::keyClick(form, Qt::Key_1);
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(256, 217));
        QCOMPARE(form->Image->size(), QSize(256, 192));
    }

    void borderlessModeSizesAndOverlay()
    {
        test::writeScreen(path("GAME.SCR"), 2);
        open(path("GAME.SCR"));
        form->ZoomFactor = 1.5;
        QTest::keyClick(form, Qt::Key_4);
        QVERIFY(form->WithOutCaption->isChecked());
        QVERIFY(form->menuBar()->isHidden() && form->ToolBar->isHidden() && form->StatusLine->isHidden());
        QVERIFY(!form->ShowToolBar1->isChecked() && !form->ShowStatusBar1->isChecked());
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(384, 288));
        QCOMPARE(form->Image->pos(), QPoint(0, 0));
        QVERIFY(!form->StatusWOC->isVisible());

        QTest::keyClick(form, Qt::Key_F4);  // keys work with the menus hidden
        QVERIFY(form->ShowStatus->isChecked());
        QVERIFY(form->StatusWOC->isVisible());
        const QString text = QStringLiteral("File: [Game.scr]  Dx: 384  Dy: 288");  // the listed name
        QCOMPARE(form->StatusWOC->text(), text);
        QCOMPARE(form->StatusWOC->y(), form->Panel1->height() - 18);
        QCOMPARE(form->StatusWOC->x(), (form->frameGeometry().width() - QFontMetrics(form->font()).horizontalAdvance(text)) / 2);

        // Leaving the mode brings the menus back but not the bars, and hides the overlay.
        QTest::keyClick(form, Qt::Key_4);
        QVERIFY(!form->WithOutCaption->isChecked());
        QVERIFY(!form->menuBar()->isHidden());
        QVERIFY(form->ToolBar->isHidden() && form->StatusLine->isHidden());
        QVERIFY(!form->StatusWOC->isVisible());
    }

    void borderlessAtThreeKeepsTheClientSize()
    {
        QTest::keyClick(form, Qt::Key_2);
        QTest::keyClick(form, Qt::Key_Period);  // 3.0, zoomed
        QCOMPARE(form->ZoomFactor, 3.0);
        const QSize client(form->clientWidth(), form->clientHeight());
        const QPoint picture = form->Image->pos();
        const int panel = form->Panel1->height();
        QTest::keyClick(form, Qt::Key_4);
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), client);
        QCOMPARE(form->Panel1->height(), panel + 66);
        QCOMPARE(form->Image->pos(), picture);
    }

    void zoomLadderAndCentring()
    {
        struct Step {
            Qt::Key key;
            double zoom;
            QRect image;
        };
        const Step steps[] = {
            {Qt::Key_Period, 2.0, QRect(-128, -96, 512, 384)},
            {Qt::Key_Comma, 1.0, QRect(0, 0, 256, 192)},
            {Qt::Key_Comma, 0.75, QRect(32, 24, 192, 144)},
            {Qt::Key_Comma, 0.5, QRect(64, 48, 128, 96)},
            {Qt::Key_Comma, 0.25, QRect(96, 72, 64, 48)},
            {Qt::Key_Comma, 0.25, QRect(96, 72, 64, 48)},
        };
        for (const Step& s : steps) {
            QTest::keyClick(form, s.key);
            QCOMPARE(form->ZoomFactor, s.zoom);
            QCOMPARE(geometryOf(form->Image), s.image);
        }
        QVERIFY(!form->imageFitted());
        QCOMPARE(form->ZoomX->text(), QStringLiteral("Zx: 25%"));
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(256, 258));  // zoom keeps the window

        // 200 % returns to the fitted layout and sizes the window.
        QTest::keyClick(form, Qt::Key_2);
        QVERIFY(form->imageFitted() && form->N2001->isChecked() && !form->N1001->isChecked());
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(512, 450));
        QCOMPARE(form->Image->geometry(), QRect(0, 0, 512, 384));
        QCOMPARE(form->Dx->text(), QStringLiteral("Dx: 512"));
    }

    void panningFollowsThePointerWithinTheEdges()
    {
        QTest::keyClick(form, Qt::Key_Period);  // 512 x 384 at (-128, -96) in 256 x 192
        QWidget* img = form->Image;
        const auto panelPoint = [&](QPoint p) { return img->mapFrom(form->Panel1, p); };

        // A press in the fitted layout starts nothing: covered by zooming back below.
        QTest::mousePress(img, Qt::LeftButton, {}, panelPoint({100, 100}));
        QVERIFY(form->Panning);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QVERIFY(!form->ShowHint);

        // Zoom keys are ignored during the drag.
        QTest::keyClick(form, Qt::Key_Period);
        QCOMPARE(form->ZoomFactor, 2.0);

        QTest::mouseMove(img, panelPoint({150, 120}));  // right and down by 50, 20
        QCOMPARE(img->pos(), QPoint(-78, -76));
        QTest::mouseMove(img, panelPoint({300, 300}));  // far right and down: clamped at 0
        QCOMPARE(img->pos(), QPoint(0, 0));
        QTest::mouseMove(img, panelPoint({-400, -400}));  // far left and up: clamped at the far edges
        QCOMPARE(img->pos(), QPoint(256 - 512, 192 - 384));
        QTest::mouseRelease(img, Qt::LeftButton, {}, panelPoint({-400, -400}));
        QVERIFY(!form->Panning);
        QVERIFY(form->ShowHint);
        QVERIFY(!QGuiApplication::overrideCursor());

        // Zoom in at the same factor re-centres the panned picture.
        form->ZoomFactor = 8.0;
        QTest::keyClick(form, Qt::Key_Period);
        QCOMPARE(form->ZoomFactor, 8.0);
        QCOMPARE(img->pos(), QPoint((256 - 2048) / 2, (192 - 1536) / 2));

        // Fitted again: a press starts no drag.
        QTest::keyClick(form, Qt::Key_1);
        QTest::mousePress(img, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!form->Panning);
        QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void centerWhileMaximizedOnlyChecks()
    {
        form->Center->trigger();  // off
        QVERIFY(!form->Center->isChecked());
        QTest::keyClick(form, Qt::Key_3);
        QVERIFY(form->Maximized->isChecked());
        QTRY_VERIFY(form->isMaximized());
        const QSize maximized = form->size();
        QVERIFY(maximized.width() > 256);
        QCOMPARE(form->ZoomFactor, form->Image->width() / 256.0);
        form->Center->trigger();
        QVERIFY(form->Center->isChecked());
        QVERIFY(form->Maximized->isChecked());
        QCOMPARE(form->size(), maximized);

        // On while 100 % is checked and zoomed: back to the fitted 100 %.
        QTest::keyClick(form, Qt::Key_1);
        QTest::keyClick(form, Qt::Key_Period);
        form->Center->trigger();  // off
        form->Center->trigger();  // on
        QCOMPARE(form->ZoomFactor, 1.0);
        QVERIFY(form->imageFitted());
        QCOMPARE(QSize(form->clientWidth(), form->clientHeight()), QSize(256, 258));
    }
};

QTEST_MAIN(ViewerTest)
#include "test_viewer.moc"
