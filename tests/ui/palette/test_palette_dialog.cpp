// The Tune Palette dialog: swatches and list rows open the colour chooser
// (answered by the fake seam), accepted colours go into the main window's
// palette at once, and the main window draws with them.
#include "ui/palette/PaletteDialog.h"
#include "core/screen/Palette.h"
#include "core/screen/ScreenData.h"
#include "support/FakeDialogs.h"
#include "ui/Program.h"

#include <QFile>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pxw;

namespace {

// The swatches as designed; the index in the table is the Tag.
struct SwatchDesign {
    TShape* TForm3::*member;
    const char* name;
    int left, top;
};
const SwatchDesign kSwatches[kPaletteEntries] = {
    {&TForm3::Black, "Black", 8, 4},
    {&TForm3::Blue, "Blue", 48, 4},
    {&TForm3::Red, "Red", 88, 4},
    {&TForm3::Magenta, "Magenta", 128, 4},
    {&TForm3::Green, "Green", 168, 4},
    {&TForm3::Cyan, "Cyan", 208, 4},
    {&TForm3::Yellow, "Yellow", 248, 4},
    {&TForm3::White, "White", 288, 4},
    {&TForm3::BBlack, "BBlack", 8, 140},
    {&TForm3::BBlue, "BBlue", 48, 140},
    {&TForm3::BRed, "BRed", 88, 140},
    {&TForm3::BMagenta, "BMagenta", 128, 140},
    {&TForm3::BGreen, "BGreen", 168, 140},
    {&TForm3::BCyan, "BCyan", 208, 140},
    {&TForm3::BYellow, "BYellow", 248, 140},
    {&TForm3::BWhite, "BWhite", 288, 140},
};

constexpr int kDefaultRow = 16;
const QColor kRed(255, 0, 0);

QColor colour(const Palette& p, int k)
{
    const std::uint32_t v = paletteColorValue(p, k);
    return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}

// What the swatch looks like on screen at point at.
QColor shownAt(TShape* s, QPoint at) { return s->grab().toImage().pixelColor(at); }

QPoint middle(TShape* s) { return s->rect().center(); }

}  // namespace

class PaletteDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::FakeDialogs> dialogs;
    QTemporaryDir settingsDir;
    std::unique_ptr<Program> program;
    TForm1* form = nullptr;
    TForm3* dlg = nullptr;

    QString settingsPath() const { return settingsDir.filePath(QStringLiteral("pxw.ini")); }

    void start()
    {
        program = std::make_unique<Program>(std::string(), settingsPath().toStdString());
        form = program->Form1;
        dlg = program->forms.Form3;
    }

    // The dialog on its own, as after start-up with the defaults.
    void openDialog()
    {
        start();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }

    TShape* swatch(int k) const { return dlg->*kSwatches[k].member; }

    void clickRow(int row)
    {
        QListWidget* list = dlg->ColorList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    void clickSwatch(int k, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(swatch(k), button, mods, middle(swatch(k)));
    }

    // Every swatch shows its palette entry, in its colour and on screen.
    void expectSwatchesMatchThePalette()
    {
        for (int k = 0; k < kPaletteEntries; ++k) {
            QCOMPARE(swatch(k)->brushColor(), colour(form->palette, k));
            QCOMPARE(shownAt(swatch(k), middle(swatch(k))), colour(form->palette, k));
        }
    }

    void expectNotOutlined(TShape* s)
    {
        QCOMPARE(s->penStyle(), Qt::NoPen);
        QCOMPARE(shownAt(s, QPoint(0, 0)), s->brushColor());
    }

private slots:
    void init()
    {
        QFile::remove(settingsPath());  // every start is a first run
        dialogs = std::make_unique<test::FakeDialogs>();
    }

    void cleanup()
    {
        program.reset();
        dialogs.reset();
        form = nullptr;
        dlg = nullptr;
    }

    void layout()
    {
        start();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Tune Palette..."));
        QCOMPARE(dlg->size(), QSize(465, 331));
        QCOMPARE(dlg->ColorList->geometry(), QRect(8, 8, 105, 281));
        QCOMPARE(dlg->Panel1->geometry(), QRect(120, 8, 337, 281));
        QCOMPARE(dlg->BitBtn1->geometry(), QRect(384, 296, 75, 30));
        QCOMPARE(dlg->BitBtn1->text(), QStringLiteral("OK"));
        QVERIFY(dlg->BitBtn1->isDefault());

        const QStringList rows{"0 - Black",         "1 - Blue",         "2 - Red",
                               "3 - Magenta",       "4 - Green",        "5 - Cyan",
                               "6 - Yellow",        "7 - White",        "8 - Bright Black",
                               "9 - Bright Blue",   "10 - Brigth Red",  "11 - Brigth Magenta",
                               "12 - Brigth Green", "13 - Brigth Cyan", "14 - Brigth Yellow",
                               "15 - Brigth White", "Default"};
        QCOMPARE(dlg->ColorList->count(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(dlg->ColorList->item(i)->text(), rows[i]);
            QCOMPARE(dlg->ColorList->visualItemRect(dlg->ColorList->item(i)).height(), 16);
        }

        for (int k = 0; k < kPaletteEntries; ++k) {
            TShape* s = swatch(k);
            QVERIFY(s);
            QCOMPARE(s->objectName(), QString::fromLatin1(kSwatches[k].name));
            QCOMPARE(s->Tag, k);
            QCOMPARE(s->parentWidget(), static_cast<QWidget*>(dlg->Panel1));
            QCOMPARE(s->geometry(), QRect(kSwatches[k].left, kSwatches[k].top, 41, 137));
            expectNotOutlined(s);
        }
    }

    void swatchesShowThePaletteTheProgramStartsWith()
    {
        // A first run whose palette was changed saves it on exit.
        start();
        setPaletteColorValue(form->palette, 5, 0x123456);
        setPaletteColorValue(form->palette, 13, 0xABCDEF);
        program.reset();

        start();
        QCOMPARE(paletteColorValue(form->palette, 13), 0xABCDEFu);
        QCOMPARE(dlg->Cyan->brushColor(), QColor(0x56, 0x34, 0x12));
        QCOMPARE(dlg->BCyan->brushColor(), QColor(0xEF, 0xCD, 0xAB));
        expectSwatchesMatchThePalette();
    }

    void acceptingRedStoresItAtOnce()
    {
        openDialog();
        dialogs->colorAnswers.push_back(kRed);
        clickRow(2);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(1));
        QCOMPARE(paletteColorValue(form->palette, 2), 255u);
        QCOMPARE(dlg->Red->brushColor(), kRed);
        QCOMPARE(shownAt(dlg->Red, middle(dlg->Red)), kRed);
        expectNotOutlined(dlg->Red);
        Palette expected = defaultPalette();
        setPaletteColorValue(expected, 2, 255);
        QCOMPARE(form->palette, expected);
        QVERIFY(dialogs->errors.empty());
    }

    void cancellingChangesNothing()
    {
        openDialog();
        clickRow(2);  // no answer queued: the chooser is cancelled
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(1));
        QCOMPARE(form->palette, defaultPalette());
        QCOMPARE(dlg->Red->brushColor(), QColor(200, 0, 0));
        expectNotOutlined(dlg->Red);
    }

    void eachClickOnARowOpensTheChooserOnce()
    {
        openDialog();
        clickRow(2);
        clickRow(2);  // the row already selected
        clickRow(5);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(3));
        // Showing the dialog again keeps the selection, and opens nothing.
        dlg->hide();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        QCOMPARE(dlg->ColorList->currentRow(), 5);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(3));
    }

    void defaultRestoresEveryEntry()
    {
        openDialog();
        for (int k = 0; k < kPaletteEntries; ++k) {
            dialogs->colorAnswers.push_back(QColor(k, 100 + k, 50));
            clickSwatch(k);
        }
        QCOMPARE(colour(form->palette, 15), QColor(15, 115, 50));
        expectSwatchesMatchThePalette();

        clickRow(kDefaultRow);
        QCOMPARE(form->palette, defaultPalette());
        expectSwatchesMatchThePalette();
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries));  // nothing asked

        // Clicking the selected "Default" row again restores again.
        dialogs->colorAnswers.push_back(kRed);
        clickSwatch(3);
        QCOMPARE(paletteColorValue(form->palette, 3), 255u);
        clickRow(kDefaultRow);
        QCOMPARE(form->palette, defaultPalette());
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
        QCOMPARE(paletteColorValue(form->palette, tag), 30u * 65536 + 20 * 256 + 10);
        QCOMPARE(shownAt(swatch(tag), middle(swatch(tag))), chosen);
        expectNotOutlined(swatch(tag));
    }

    void arrowKeysReachEveryRow()
    {
        openDialog();
        clickRow(0);  // cancelled
        for (int row = 1; row < kPaletteEntries; ++row) {
            dialogs->colorAnswers.push_back(QColor(row, row, row));
            QTest::keyClick(dlg->ColorList, Qt::Key_Down);
            QCOMPARE(dlg->ColorList->currentRow(), row);
            QCOMPARE(dialogs->colorRequests.size(), std::size_t(row + 1));
            QCOMPARE(colour(form->palette, row), QColor(row, row, row));
            QCOMPARE(swatch(row)->brushColor(), QColor(row, row, row));
        }
        QTest::keyClick(dlg->ColorList, Qt::Key_Down);  // onto "Default"
        QCOMPARE(form->palette, defaultPalette());
        expectSwatchesMatchThePalette();
        QTest::keyClick(dlg->ColorList, Qt::Key_Down);  // already the last row
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries));
        QTest::keyClick(dlg->ColorList, Qt::Key_Up);
        QCOMPARE(dialogs->colorRequests.size(), std::size_t(kPaletteEntries + 1));
    }

    void theEditedSwatchIsOutlinedInItsComplement_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("Black") << 0 << QColor(0, 0, 0) << QColor(255, 255, 255);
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
        TShape* s = swatch(tag);
        struct Seen {
            Qt::PenStyle style;
            QColor pen, corner, edge, inside, centre;
        };
        std::vector<Seen> seen;
        dialogs->whileChoosing = [&] {
            const QImage shot = s->grab().toImage();
            seen.push_back({s->penStyle(), s->penColor(), shot.pixelColor(0, 0), shot.pixelColor(40, 136),
                            shot.pixelColor(2, 2), shot.pixelColor(middle(s))});
        };
        clickSwatch(tag);
        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].style, Qt::SolidLine);
        QCOMPARE(seen[0].pen, outline);
        QCOMPARE(seen[0].corner, outline);
        QCOMPARE(seen[0].edge, outline);
        QCOMPARE(seen[0].inside, fill);  // two pixels wide, no more
        QCOMPARE(seen[0].centre, fill);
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
        QCOMPARE(colour(form->palette, edited), QColor(1, 2, 3));
        QCOMPARE(colour(form->palette, other), QColor(0, 0, 0));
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
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(form->Image->picture().pixelColor(100, 100), QColor(0, 0, 0));
        dialogs->whileModal = [&](QDialog* d) {
            [&] {
                QCOMPARE(d, static_cast<QDialog*>(dlg));
                QVERIFY(QTest::qWaitForWindowExposed(d));
                // Centred, to the pixel that halving odd sizes allows.
                QVERIFY((d->frameGeometry().center() - form->frameGeometry().center()).manhattanLength() <= 2);
                QVERIFY(dialogs->colorRequests.empty());  // opening asks nothing
                dialogs->colorAnswers.push_back(kRed);
                clickSwatch(0);
                QCOMPARE(paletteColorValue(form->palette, 0), 255u);
                // The dialog itself leaves the main window's picture alone.
                QCOMPARE(form->Image->picture().pixelColor(100, 100), QColor(0, 0, 0));
                if (closeBox)
                    d->close();
                else
                    QTest::mouseClick(dlg->BitBtn1, Qt::LeftButton);
                QVERIFY(!d->isVisible());
            }();
            return d->result();
        };
        form->TunePalette1->trigger();
        QCOMPARE(dialogs->modalForms.size(), std::size_t(1));
        QCOMPARE(form->Image->picture().pixelColor(100, 100), kRed);
        QCOMPARE(paletteColorValue(form->palette, 0), 255u);
        QVERIFY(dialogs->errors.empty());
    }

    void flashingCellsBlinkWithTheEditedPaletteWhileOpen()
    {
        start();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        // The first cell flashes black ink (x 0..3) on white paper (x 4..7).
        for (int y = 0; y < 8; ++y)
            form->screenData[pixelOffset(y, 0)] = 0xF0;
        form->screenData[attributeOffset(0, 0)] = 0xB8;
        QTest::keyClick(form, Qt::Key_F);
        QVERIFY(form->Flash->isChecked());
        const auto pixel = [this](int x) { return form->Image->picture().pixelColor(x, 0); };
        dialogs->whileModal = [&](QDialog* d) {
            [&] {
                dialogs->colorAnswers.push_back(kRed);
                clickSwatch(0);
                // Timer1 draws the ink in red, in both phases.
                QTRY_COMPARE_WITH_TIMEOUT(pixel(7), kRed, 1500);
                QTRY_COMPARE_WITH_TIMEOUT(pixel(0), kRed, 1500);
                QVERIFY(d->isVisible());
            }();
            return int(QDialog::Accepted);
        };
        form->TunePalette1->trigger();
        QCOMPARE(dialogs->modalForms.size(), std::size_t(1));
        QVERIFY(dialogs->errors.empty());
    }
};

QTEST_MAIN(PaletteDialogTest)
#include "test_palette_dialog.moc"
