// The Tune Palette dialog: swatches and list rows open the colour chooser
// (answered by the fake seam), accepted colours go into the main window's
// palette at once, and the main window draws with them.
#include "core/formats/StandardScreen.h"
#include "core/screen/Palette.h"
#include "support/Children.h"
#include "support/FakeDialogs.h"
#include "ui/Program.h"
#include "ui/palette/PaletteDialog.h"

#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pxw;

namespace {

// The swatches as designed; the index in the table is the index.
struct SwatchDesign {
    // Object name each swatch must carry; checked against objectName() in layout().
    const char* name;
    // Top-left corner of the swatch inside swatchPanel. Each swatch is 41 by 137 pixels, so only
    // the corner is listed.
    int left, top;
};
// The position in this table is the palette index. Entries 0 to 7 form the top row (top 4) and
// entries 8 to 15 the bottom row (top 140), with lefts stepping by 40.
const SwatchDesign kSwatches[kPaletteEntries] = {
    {"blackSwatch", 8, 4},           {"blueSwatch", 48, 4},          {"redSwatch", 88, 4},
    {"magentaSwatch", 128, 4},       {"greenSwatch", 168, 4},        {"cyanSwatch", 208, 4},
    {"yellowSwatch", 248, 4},        {"whiteSwatch", 288, 4},        {"brightBlackSwatch", 8, 140},
    {"brightBlueSwatch", 48, 140},   {"brightRedSwatch", 88, 140},   {"brightMagentaSwatch", 128, 140},
    {"brightGreenSwatch", 168, 140}, {"brightCyanSwatch", 208, 140}, {"brightYellowSwatch", 248, 140},
    {"brightWhiteSwatch", 288, 140},
};

// The "Default" row comes right after the colour rows. Clicking it restores the default palette
// without opening the chooser.
constexpr int kDefaultRow = 16;
// Stored by the palette as 255, since red sits in the low byte (see colour()).
const QColor kRed(255, 0, 0);

// Reads palette entry k as a QColor. The value packs red in the low byte, green in the next and
// blue in the third. For example, 0x123456 gives QColor(0x56, 0x34, 0x12).
QColor colour(const Palette& p, int k)
{
    const std::uint32_t v = paletteColorValue(p, k);
    return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

// What the swatch looks like on screen at point at.
QColor shownAt(ColorSwatch* s, QPoint at) { return s->grab().toImage().pixelColor(at); }

// Clicks and pixel checks use the centre so the two-pixel outline drawn during editing is never
// sampled.
QPoint middle(ColorSwatch* s) { return s->rect().center(); }

}  // namespace

class PaletteDialogTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init() so queued answers, recorded requests and hooks never leak from one case
    // into the next.
    std::unique_ptr<test::FakeDialogs> dialogs;
    QTemporaryDir settingsDir;
    std::unique_ptr<Program> program;
    // Both pointers are owned by program, which is why cleanup() nulls them after program.reset().
    MainWindow* mainWindow = nullptr;
    PaletteDialog* dlg = nullptr;

    QString settingsPath() const { return settingsDir.filePath(QStringLiteral("pxw.ini")); }

    void start()
    {
        // A fresh Program reads the settings file at settingsPath(). Tests call start() twice to
        // check that a palette survives a restart.
        program = std::make_unique<Program>(std::string(), settingsPath().toStdString());
        mainWindow = program->mainWindow;
        dlg = program->windows.paletteDialog;
    }

    // The dialog on its own, as after start-up with the defaults.
    void openDialog()
    {
        start();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }

    ColorSwatch* swatch(int k) const { return dlg->swatches[k]; }

    // Item views take mouse input on their viewport, so the click goes to the centre of the row's
    // rectangle in viewport coordinates.
    void clickRow(int row)
    {
        QListWidget* list = dlg->colorList;
        QTest::mouseEvent(QTest::MouseClick, list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    void clickSwatch(int k, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // The button and modifiers are passed through so the data-driven test can show that any of
        // them edits.
        QTest::mouseEvent(QTest::MouseClick, swatch(k), button, mods, middle(swatch(k)));
    }

    // Every swatch shows its palette entry, in its colour and on screen.
    void expectSwatchesMatchThePalette()
    {
        for (int k = 0; k < kPaletteEntries; ++k) {
            // Checks both the brush the swatch holds and the pixel actually painted, so a stale
            // repaint fails as well as a wrong value.
            QCOMPARE(swatch(k)->brushColor(), colour(mainWindow->viewer().palette(), k));
            QCOMPARE(shownAt(swatch(k), middle(swatch(k))), colour(mainWindow->viewer().palette(), k));
        }
    }

    void expectNotOutlined(ColorSwatch* s)
    {
        QCOMPARE(s->penStyle(), Qt::NoPen);
        // With no pen, the corner pixel must be the fill colour; any leftover outline would show
        // there.
        QCOMPARE(shownAt(s, QPoint(0, 0)), s->brushColor());
    }

private slots:
    void init()
    {
        // Without the file, every Program behaves as a first run with the default palette.
        QFile::remove(settingsPath());  // every start is a first run
        dialogs = std::make_unique<test::FakeDialogs>();
    }

    void cleanup()
    {
        // The program goes before the fake dialogs it may still call while being destroyed.
        program.reset();
        dialogs.reset();
        mainWindow = nullptr;
        dlg = nullptr;
    }

    void layout()
    {
        start();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Tune Palette..."));
        // Exact sizes and positions are compared, so any layout change must update these numbers.
        QCOMPARE(dlg->size(), QSize(465, 331));
        QCOMPARE(dlg->colorList->geometry(), QRect(8, 8, 105, 281));
        QCOMPARE(dlg->swatchPanel->geometry(), QRect(120, 8, 337, 281));
        QCOMPARE(dlg->okButton->geometry(), QRect(384, 296, 75, 30));
        QCOMPARE(dlg->okButton->text(), QStringLiteral("OK"));
        QVERIFY(dlg->okButton->isDefault());

        const QStringList rows{"0 - Black",         "1 - Blue",         "2 - Red",
                               "3 - Magenta",       "4 - Green",        "5 - Cyan",
                               "6 - Yellow",        "7 - White",        "8 - Bright Black",
                               "9 - Bright Blue",   "10 - Brigth Red",  "11 - Brigth Magenta",
                               "12 - Brigth Green", "13 - Brigth Cyan", "14 - Brigth Yellow",
                               "15 - Brigth White", "Default"};
        QCOMPARE(dlg->colorList->count(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(dlg->colorList->item(i)->text(), rows[i]);
            // Every row is exactly 16 pixels tall.
            QCOMPARE(dlg->colorList->visualItemRect(dlg->colorList->item(i)).height(), 16);
        }

        for (int k = 0; k < kPaletteEntries; ++k) {
            ColorSwatch* s = swatch(k);
            QVERIFY(s);
            QCOMPARE(s->objectName(), QString::fromLatin1(kSwatches[k].name));
            QCOMPARE(s->index, k);
            QCOMPARE(s->parentWidget(), static_cast<QWidget*>(dlg->swatchPanel));
            QCOMPARE(s->geometry(), QRect(kSwatches[k].left, kSwatches[k].top, 41, 137));
            expectNotOutlined(s);
        }
    }

    void swatchesShowThePaletteTheProgramStartsWith()
    {
        // A first run whose palette was changed saves it on exit.
        start();
        mainWindow->setPaletteColor(5, 0x123456);
        mainWindow->setPaletteColor(13, 0xABCDEF);
        // Destroying the program is what writes the edited palette to settings. The second start()
        // must then read it back.
        program.reset();

        start();
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 13), 0xABCDEFu);
        // Swatch 5 holds 0x123456 decoded by bytes: red 0x56, green 0x34, blue 0x12.
        QCOMPARE(dlg->swatches[5]->brushColor(), QColor(0x56, 0x34, 0x12));
        QCOMPARE(dlg->swatches[13]->brushColor(), QColor(0xEF, 0xCD, 0xAB));
        expectSwatchesMatchThePalette();
    }

    void acceptingRedStoresItAtOnce()
    {
        openDialog();
        dialogs->colorAnswers.push_back(kRed);
        clickRow(2);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(1));
        // The accepted colour is in the palette as soon as the chooser returns, with no OK needed.
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 2), 255u);
        QCOMPARE(dlg->swatches[2]->brushColor(), kRed);
        QCOMPARE(shownAt(dlg->swatches[2], middle(dlg->swatches[2])), kRed);
        expectNotOutlined(dlg->swatches[2]);
        Palette expected = defaultPalette();
        setPaletteColorValue(expected, 2, 255);
        // Only entry 2 differs from the defaults, so the edit touched nothing else.
        QCOMPARE(mainWindow->viewer().palette(), expected);
        QVERIFY(dialogs->errors.empty());
    }

    void cancellingChangesNothing()
    {
        openDialog();
        // The fake answers with no colour when its queue is empty, which the dialog treats as a
        // cancel.
        clickRow(2);  // no answer queued: the chooser is cancelled
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(1));
        QCOMPARE(mainWindow->viewer().palette(), defaultPalette());
        // (200, 0, 0) is the default red; a cancel leaves it as it was.
        QCOMPARE(dlg->swatches[2]->brushColor(), QColor(200, 0, 0));
        expectNotOutlined(dlg->swatches[2]);
    }

    void eachClickOnARowOpensTheChooserOnce()
    {
        openDialog();
        clickRow(2);
        // Clicking the current row again still opens the chooser, so the dialog cannot rely on
        // selection-changed signals alone.
        clickRow(2);  // the row already selected
        clickRow(5);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(3));
        // Showing the dialog again keeps the selection, and opens nothing.
        dlg->hide();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCOMPARE(dlg->colorList->currentRow(), 5);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(3));
    }

    void defaultRestoresEveryEntry()
    {
        openDialog();
        for (int k = 0; k < kPaletteEntries; ++k) {
            // Each entry gets a distinct colour; entry 15 becomes (15, 115, 50), checked below.
            dialogs->colorAnswers.push_back(QColor(k, 100 + k, 50));
            clickSwatch(k);
        }
        QCOMPARE(colour(mainWindow->viewer().palette(), 15), QColor(15, 115, 50));
        expectSwatchesMatchThePalette();

        clickRow(kDefaultRow);
        QCOMPARE(mainWindow->viewer().palette(), defaultPalette());
        expectSwatchesMatchThePalette();
        // 16 answered swatch clicks gave 16 requests; the Default row added none.
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries));  // nothing asked

        // Clicking the selected "Default" row again restores again.
        dialogs->colorAnswers.push_back(kRed);
        // This re-edits so the palette differs from the defaults again. The next click on the
        // already-selected Default row must still restore.
        clickSwatch(3);
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 3), 255u);
        clickRow(kDefaultRow);
        QCOMPARE(mainWindow->viewer().palette(), defaultPalette());
        expectSwatchesMatchThePalette();
    }

    void anyMouseButtonOnASwatchEdits_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::newRow("left on Black") << 0 << Qt::LeftButton << Qt::KeyboardModifiers();
        QTest::newRow("right on Red") << 2 << Qt::RightButton << Qt::KeyboardModifiers();
        QTest::newRow("middle on BWhite") << 15 << Qt::MiddleButton << Qt::KeyboardModifiers();
        QTest::newRow("shift-right on BBlack") << 8 << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("ctrl-left on BCyan") << 13 << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier);
    }

    void anyMouseButtonOnASwatchEdits()
    {
        QFETCH(int, tag);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, mods);
        openDialog();
        const QColor chosen(10, 20, 30);
        dialogs->colorAnswers.push_back(chosen);
        clickSwatch(tag, button, mods);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(1));
        // (10, 20, 30) packs as 30 * 65536 + 20 * 256 + 10 = 1971210.
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), tag), 30u * 65536 + 20 * 256 + 10);
        QCOMPARE(shownAt(swatch(tag), middle(swatch(tag))), chosen);
        expectNotOutlined(swatch(tag));
    }

    void arrowKeysReachEveryRow()
    {
        openDialog();
        // This selects row 0 so that each Down press below moves the selection by exactly one row.
        clickRow(0);  // cancelled
        for (int row = 1; row < kPaletteEntries; ++row) {
            dialogs->colorAnswers.push_back(QColor(row, row, row));
            // Moving the selection with the keyboard opens the chooser just as a click does.
            QTest::keyEvent(QTest::Click, dlg->colorList, Qt::Key_Down);
            QCOMPARE(dlg->colorList->currentRow(), row);
            // Row r has asked r + 1 times: once for the cancelled row 0, then once per Down press.
            QCOMPARE(dialogs->colorRequests.size(), std::size_t(row + 1));
            QCOMPARE(colour(mainWindow->viewer().palette(), row), QColor(row, row, row));
            QCOMPARE(swatch(row)->brushColor(), QColor(row, row, row));
        }
        QTest::keyEvent(QTest::Click, dlg->colorList, Qt::Key_Down);  // onto "Default"
        QCOMPARE(mainWindow->viewer().palette(), defaultPalette());
        expectSwatchesMatchThePalette();
        // Down on the last row changes nothing, so it neither opens the chooser nor restores.
        QTest::keyEvent(QTest::Click, dlg->colorList, Qt::Key_Down);  // already the last row
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries));
        QTest::keyEvent(QTest::Click, dlg->colorList, Qt::Key_Up);
        // Up goes back to row 15, a colour row, which asks once more.
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries + 1));
    }

    void theEditedSwatchIsOutlinedInItsComplement_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("Black") << 0 << QColor(0, 0, 0) << QColor(255, 255, 255);
        // The outline is each channel's complement, 255 minus the fill: (200, 0, 0) gives (55,
        // 255, 255).
        QTest::newRow("Red") << 2 << QColor(200, 0, 0) << QColor(55, 255, 255);
        QTest::newRow("White") << 7 << QColor(200, 200, 200) << QColor(55, 55, 55);
        QTest::newRow("BYellow") << 14 << QColor(255, 255, 0) << QColor(0, 0, 255);
    }

    void theEditedSwatchIsOutlinedInItsComplement()
    {
        QFETCH(int, tag);
        QFETCH(QColor, fill);
        QFETCH(QColor, outline);
        openDialog();
        ColorSwatch* s = swatch(tag);
        struct Seen {
            Qt::PenStyle style;
            QColor pen, corner, edge, inside, centre;
        };
        std::vector<Seen> seen;
        // The outline exists only while the chooser is open, so the snapshot is taken from inside
        // the fake's hook rather than afterwards.
        dialogs->whileChoosing = [&] {
            const QImage shot = s->grab().toImage();
            // (0, 0) and (40, 136) are opposite corners of the 41 by 137 swatch. (2, 2) lies just
            // inside a two-pixel outline.
            seen.push_back({s->penStyle(), s->penColor(), shot.pixelColor(0, 0), shot.pixelColor(40, 136),
                            shot.pixelColor(2, 2), shot.pixelColor(middle(s))});
        };
        clickSwatch(tag);
        // The hook runs once per chooser request, so exactly one snapshot is expected.
        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].style, Qt::SolidLine);
        QCOMPARE(seen[0].pen, outline);
        QCOMPARE(seen[0].corner, outline);
        QCOMPARE(seen[0].edge, outline);
        QCOMPARE(seen[0].inside, fill);  // two pixels wide, no more
        QCOMPARE(seen[0].centre, fill);
        // Once the chooser returns, the outline is removed again.
        expectNotOutlined(s);
    }

    void brightBlackIsItsOwnEntry_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<int>("other");
        QTest::newRow("black") << 0 << 8;
        QTest::newRow("bright black") << 8 << 0;
    }

    void brightBlackIsItsOwnEntry()
    {
        QFETCH(int, edited);
        QFETCH(int, other);
        openDialog();
        dialogs->colorAnswers.push_back(QColor(1, 2, 3));
        clickRow(edited);
        QCOMPARE(colour(mainWindow->viewer().palette(), edited), QColor(1, 2, 3));
        // Default black is (0, 0, 0). Entries 0 and 8 may share that colour yet stay separate
        // slots.
        QCOMPARE(colour(mainWindow->viewer().palette(), other), QColor(0, 0, 0));
        QCOMPARE(swatch(other)->brushColor(), QColor(0, 0, 0));
    }

    void theChooserStartsAtItsOwnColour()
    {
        openDialog();
        const QColor first(10, 20, 30), second(40, 50, 60);
        clickSwatch(7);  // the white swatch, but the chooser starts black; cancelled
        dialogs->colorAnswers.push_back(first);
        clickSwatch(1);
        dialogs->colorAnswers.push_back(std::nullopt);
        clickSwatch(4);
        dialogs->colorAnswers.push_back(second);
        clickRow(9);
        clickSwatch(0);
        // The chooser starts at the last colour accepted, not at the clicked swatch's colour. Two
        // requests start black, since nothing has been accepted yet. A cancel keeps the start
        // unchanged, so "first" appears twice before "second".
        QCOMPARE(dialogs->colorRequests, (std::vector<QColor>{QColor(0, 0, 0), QColor(0, 0, 0), first, first, second}));
    }

    // With the real main window: the command opens the dialog, which edits
    // the palette; the picture shows the change once the dialog has closed.
    void theMainWindowDrawsWithTheEditedPalette_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK button") << false;
        QTest::newRow("close box") << true;
    }

    void theMainWindowDrawsWithTheEditedPalette()
    {
        QFETCH(bool, closeBox);
        start();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(100, 100), QColor(0, 0, 0));
        // The fake calls this instead of running the dialog's own event loop. Its return value
        // stands in for exec()'s result.
        dialogs->whileModal = [&](QDialog* d) {
            // QCOMPARE and QVERIFY return on failure, which only compiles in a void function. The
            // inner lambda takes the checks so the outer one can still return an int.
            [&] {
                QCOMPARE(d, static_cast<QDialog*>(dlg));
                QVERIFY(QTest::qWaitForWindowExposed(d));
                // Centred, to the pixel that halving odd sizes allows.
                QVERIFY((d->frameGeometry().center() - mainWindow->frameGeometry().center()).manhattanLength() <= 2);
                QVERIFY(dialogs->colorRequests.empty());  // opening asks nothing
                dialogs->colorAnswers.push_back(kRed);
                clickSwatch(0);
                QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 0), 255u);
                // The dialog itself leaves the main window's picture alone.
                QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(100, 100),
                         QColor(0, 0, 0));
                if (closeBox)
                    d->close();
                else
                    QTest::mouseEvent(QTest::MouseClick, dlg->okButton, Qt::LeftButton, {}, QPoint());
                QVERIFY(!d->isVisible());
            }();
            // OK and the close box set different results. Passing result() through lets the main
            // window react to whichever one happened.
            return d->result();
        };
        test::action(mainWindow, "tunePaletteAction")->trigger();
        QCOMPARE(dialogs->modalDialogs.size(), std::size_t(1));
        // Only after the modal call returns is the picture redrawn with the edited entry 0.
        QCOMPARE(test::child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(100, 100), kRed);
        QCOMPARE(paletteColorValue(mainWindow->viewer().palette(), 0), 255u);
        QVERIFY(dialogs->errors.empty());
    }

    void flashingCellsBlinkWithTheEditedPaletteWhileOpen()
    {
        start();
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow));
        // The first cell flashes black ink (x 0..3) on white paper (x 4..7).
        std::vector<std::uint8_t> screen(kScreenBytes, 0);
        for (int y = 0; y < 8; ++y)
            screen[pixelOffset(y, 0)] = 0xF0;
        screen[attributeOffset(0, 0)] = 0xB8;
        mainWindow->showPicture(decodeStandardScreen(screen));
        // F toggles flashing; the checked action confirms it is on before the dialog opens.
        QTest::keyEvent(QTest::Click, mainWindow, Qt::Key_F);
        QVERIFY(test::action(mainWindow, "flashAction")->isChecked());
        // Samples row 0 of the drawn picture. Before editing, x 0 shows ink and x 7 shows paper.
        const auto pixel = [this](int x) {
            return test::child<PictureView>(mainWindow, "pictureView")->picture().pixelColor(x, 0);
        };
        dialogs->whileModal = [&](QDialog* d) {
            [&] {
                dialogs->colorAnswers.push_back(kRed);
                clickSwatch(0);
                // flashTimer draws the ink in red, in both phases.
                QTRY_COMPARE_WITH_TIMEOUT(pixel(7), kRed, 1500);
                QTRY_COMPARE_WITH_TIMEOUT(pixel(0), kRed, 1500);
                QVERIFY(d->isVisible());
            }();
            // The hook accepts without closing the dialog; the checks above only needed it open.
            return int(QDialog::Accepted);
        };
        test::action(mainWindow, "tunePaletteAction")->trigger();
        QCOMPARE(dialogs->modalDialogs.size(), std::size_t(1));
        QVERIFY(dialogs->errors.empty());
    }
};

QTEST_MAIN(PaletteDialogTest)
#include "test_palette_dialog.moc"
