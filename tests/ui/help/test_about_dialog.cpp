// The About box: its contents and places, its picture, its keys, and the mail
// link's hover colour, hand cursor and click.
#include "support/FakeDialogs.h"
#include "ui/help/AboutDialog.h"
#include "ui/platform/LinkLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace pxw;

namespace {

// Background of the dialog and of the panel inside the frame. theBoxShows expects it both at the
// dialog's corner (2, 2) and inside the panel at (150, 12).
const QColor kGrey(212, 208, 200);
// Shadow side of the frame's two bevels: the outer ring's top-left edge and the inner ring's
// bottom-right edge.
const QColor kBevelShadow(128, 128, 128);

// Replaces the link's opener for its lifetime and records what it is asked to open.
struct OpenerSpy {
    // Saves whatever opener is installed, normally the failing one from initTestCase. The
    // destructor puts it back, so once the spy goes away, later tests still fail on any opening.
    OpenerSpy() : saved(LinkLabel::opener)
    {
        // The lambda captures this, so the spy must stay alive while the link can be clicked. The
        // destructor removes the lambda before the spy's storage goes.
        LinkLabel::opener = [this](const QString& target) { targets << target; };
    }
    ~OpenerSpy() { LinkLabel::opener = saved; }

    std::function<void(const QString&)> saved;
    QStringList targets;
};

// Counts only exact RGB matches, so a blended edge pixel never counts as either colour. A result
// of 0 therefore means no pixel has exactly that colour.
int countPixels(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. Any opening not covered by an OpenerSpy reaches QFAIL and
    // fails the test that caused it.
    void initTestCase()
    {
        // No test may start the user's mail program.
        LinkLabel::opener = [](const QString& target) { QFAIL(qPrintable("opened " + target)); };
    }

    // The name column is the objectName given to findChild, not the row label. The "credit" row
    // looks up "creditLabel".
    void controlsSitInTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("place");
        // A zero width means sized to the text; a zero height is not checked.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        // The frame and the picture have a null text column, so the test skips their text check
        // and expects a font that is not bold. They also use 11-pixel type where the captions use
        // 9.
        QTest::newRow("frame") << "frame" << QPoint(7, 7) << QSize(292, 122) << QString() << 11;
        QTest::newRow("programIcon") << "programIcon" << QPoint(7, 7) << QSize(52, 52) << QString() << 11;
        QTest::newRow("productName") << "productName" << QPoint(72, 13) << QSize(0, 0) << "Pixwell" << 9;
        QTest::newRow("versionLabel") << "versionLabel" << QPoint(72, 33) << QSize(0, 0) << "Version 1.43" << 9;
        QTest::newRow("credit") << "creditLabel" << QPoint(31, 65) << QSize(241, 0) << "Pixwell by the Pixwell team"
                                << 9;
        QTest::newRow("commentsLabel") << "commentsLabel" << QPoint(7, 101) << QSize(279, 13)
                                       << "Enjoy the screens of the Spectrum!" << 9;
        QTest::newRow("okButton") << "okButton" << QPoint(122, 135) << QSize(62, 25) << "OK" << 9;
    }

    // Builds a fresh dialog for each row, so a row never sees changes made by another.
    void controlsSitInTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        AboutDialog box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.size(), QSize(306, 165));
        auto* w = box.findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->pos(), place);
        // When the expected width is zero, the widget must be exactly as wide as its own size
        // hint. productName, for example, is checked against the width its caption asks for.
        QCOMPARE(w->width(), size.width() ? size.width() : w->sizeHint().width());
        if (size.height())
            QCOMPARE(w->height(), size.height());
        if (!text.isNull())
            QCOMPARE(w->property("text").toString(), text);
        QCOMPARE(w->font().pixelSize(), pixelSize);
        // Everything but the panel and the picture speaks in bold; nothing is underlined.
        QCOMPARE(w->font().bold(), !text.isNull());
        QVERIFY(!w->font().underline());
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    // The check on x keeps the label's middle at 81 + 65 = 146. A 150-pixel caption gives x = 146
    // - 75 = 71. An odd width such as 151 also gives x = 71, because width / 2 rounds down.
    void theContactShowsAllOfItsAddress()
    {
        // The label is 130 x 13 at (81, 82), centred in the panel, unless its
        // caption is wider: then it grows evenly both ways.
        AboutDialog box;
        const QRect r = box.contactLabel->geometry();
        QCOMPARE(box.contactLabel->text(), QStringLiteral("e-mail: pixwell@example.org"));
        QCOMPARE(r.y(), 82);
        QCOMPARE(r.height(), 13);
        QCOMPARE(r.x() + r.width() / 2, 81 + 130 / 2);
        // Any caption narrower than 130 pixels still gets the full 130.
        QCOMPARE(r.width(), std::max(130, box.contactLabel->sizeHint().width()));
        QCOMPARE(box.contactLabel->font().pixelSize(), 11);
        QVERIFY(box.contactLabel->font().bold());
        QVERIFY(!box.contactLabel->font().underline());
    }

    // Being the default button is what lets Enter close the box in keysClose.
    void okIsTheDefaultButtonWithACheckMark()
    {
        AboutDialog box;
        QVERIFY(box.okButton->isDefault());
        QVERIFY(!box.okButton->icon().isNull());
    }

    // The rows fit a picture whose colour changes every 8 steps of x + y, in steps of 85. Bands 0
    // to 3 run black to red, bands 3 to 6 run to yellow, then green by band 9, cyan by band 12 and
    // white by band 15. For example, (40, 40) gives 80 / 8 = band 10, one step past green, which
    // is (0, 255, 85).
    void thePictureRunsFromBlackToWhite_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("top-left corner") << QPoint(0, 0) << QColor(0, 0, 0);
        QTest::newRow("end of the first band") << QPoint(7, 0) << QColor(0, 0, 0);
        QTest::newRow("a third to red") << QPoint(8, 0) << QColor(85, 0, 0);
        QTest::newRow("red") << QPoint(24, 0) << QColor(255, 0, 0);
        QTest::newRow("red, the other edge") << QPoint(0, 24) << QColor(255, 0, 0);
        QTest::newRow("yellow") << QPoint(30, 20) << QColor(255, 255, 0);
        QTest::newRow("green") << QPoint(63, 9) << QColor(0, 255, 0);
        QTest::newRow("a third to cyan") << QPoint(40, 40) << QColor(0, 255, 85);
        QTest::newRow("cyan") << QPoint(33, 63) << QColor(0, 255, 255);
        QTest::newRow("two thirds to white") << QPoint(56, 63) << QColor(170, 255, 255);
        QTest::newRow("bottom-right corner") << QPoint(63, 63) << QColor(255, 255, 255);
    }

    // Reads the pixmap at its own 64 x 64 size. theBoxShows checks the same picture after it is
    // stretched on screen.
    void thePictureRunsFromBlackToWhite()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        AboutDialog box;
        const QImage picture = box.programIcon->pixmap().toImage();
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(picture.pixelColor(at), colour);
    }

    // The frame is 292 x 122 at (7, 7), so its last column is 7 + 292 - 1 = 298 and its last row
    // is 128. The outer bevel owns that edge and the inner bevel sits one pixel in. On the
    // picture, 14 + 52 - 1 = 65, so (66, 66) is already panel grey.
    void theBoxShows_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("dialog") << QPoint(2, 2) << kGrey;
        QTest::newRow("outer bevel, top-left") << QPoint(7, 7) << kBevelShadow;
        QTest::newRow("inner bevel, top-left") << QPoint(8, 8) << QColor(Qt::white);
        QTest::newRow("inner bevel, bottom-right") << QPoint(297, 127) << kBevelShadow;
        QTest::newRow("outer bevel, bottom-right") << QPoint(298, 128) << QColor(Qt::white);
        QTest::newRow("panel") << QPoint(150, 12) << kGrey;
        // The picture is stretched to 52 x 52 at (14, 14) in the box.
        QTest::newRow("picture, top-left") << QPoint(14, 14) << QColor(Qt::black);
        QTest::newRow("picture, bottom-right") << QPoint(65, 65) << QColor(Qt::white);
        QTest::newRow("beside the picture") << QPoint(66, 66) << kGrey;
    }

    // Grabs the box after show() and reads a single pixel of the rendered image.
    void theBoxShows()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        AboutDialog box;
        box.show();
        QCOMPARE(box.grab().toImage().pixelColor(at), colour);
    }

    // The result column of the letter row is never read, because that row does not close the box.
    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << int(QDialog::Accepted);
        QTest::newRow("Space") << int(Qt::Key_Space) << true << int(QDialog::Accepted);
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
        QTest::newRow("a letter") << int(Qt::Key_A) << false << int(QDialog::Rejected);
    }

    void keysClose()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        // dialogs collects errors, and the test asserts it stays empty after both openings.
        test::FakeDialogs dialogs;
        QWidget window;
        window.setGeometry(100, 100, 500, 400);
        window.show();
        AboutDialog box(&window);
        // The second opening behaves like the first: the box stands in the
        // middle of the screen wherever the main window is.
        for (int opening = 0; opening < 2; ++opening) {
            // Resetting to -1 means the result QTEST reads must come from this key press, not from
            // the previous opening.
            box.setResult(-1);
            box.show();
            QVERIFY((box.frameGeometry().center() - box.screen()->geometry().center()).manhattanLength() <= 2);
            // Key events go to the focus widget, so OK must hold focus for Enter and Space to act
            // on it.
            QCOMPARE(box.focusWidget(), box.okButton);
            QTest::keyEvent(QTest::Click, box.focusWidget(), Qt::Key(key));
            QCOMPARE(box.isVisible(), !closes);
            if (closes)
                QTEST(box.result(), "result");
            // hide() covers the letter row, where the box is still open, so the next show() really
            // reopens it.
            box.hide();
            // Moving the parent between the two openings checks that centring does not follow the
            // parent.
            window.move(200, 150);
        }
        QVERIFY(dialogs.errors.empty());
    }

    void theOkButtonCloses()
    {
        AboutDialog box;
        box.show();
        // QTest treats a null point as the widget's centre, so this clicks the middle of OK.
        QTest::mouseEvent(QTest::MouseClick, box.okButton, Qt::LeftButton, {}, QPoint());
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void theLinkLightsUpWhileHovered()
    {
        AboutDialog box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        LinkLabel* link = box.contactLabel;
        // Two passes show that hovering can be entered and left more than once with the same
        // colour and cursor.
        for (int pass = 0; pass < 2; ++pass) {
            QTest::mouseMove(link, link->rect().center());
            QCOMPARE(link->fontColor(), QColor(Qt::blue));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(countPixels(link->grab().toImage(), Qt::blue) > 0);

            // (150, 50) inside the frame is off the label, whose top is at y = 82 in the box.
            QTest::mouseMove(box.frame, QPoint(150, 50));
            QCOMPARE(link->fontColor(), QColor(Qt::black));
            QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
            QCOMPARE(countPixels(link->grab().toImage(), Qt::blue), 0);
        }
    }

    void theLinkIsDrawnOverAWhiteShadow()
    {
        AboutDialog box;
        box.show();
        const QImage shot = box.contactLabel->grab().toImage();
        QVERIFY(countPixels(shot, Qt::black) > 0);
        QVERIFY(countPixels(shot, Qt::white) > 0);
        // The grey check keeps the neighbour test meaningful, since the shot must contain some
        // background. The loops stop one pixel short of the right and bottom edges so that x + 1
        // and y + 1 stay inside the image.
        QVERIFY(countPixels(shot, kGrey) > 0);
        // Each black pixel's lower-right neighbour is shadow or text, never background.
        for (int y = 0; y + 1 < shot.height(); ++y)
            for (int x = 0; x + 1 < shot.width(); ++x)
                if (shot.pixelColor(x, y) == Qt::black)
                    QVERIFY(shot.pixelColor(x + 1, y + 1) != kGrey);
    }

    // Every press lands at (65, 6) on the label. A release at y = 30 is outside the 13-pixel-high
    // label, so only a left press and release both on the link should open anything.
    void aClickOpensANewMessage_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("releasedAt");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("left click") << int(Qt::LeftButton) << QPoint(65, 6)
                                    << QStringList{"mailto:pixwell@example.org"};
        QTest::newRow("right click") << int(Qt::RightButton) << QPoint(65, 6) << QStringList();
        QTest::newRow("released outside") << int(Qt::LeftButton) << QPoint(65, 30) << QStringList();
    }

    void aClickOpensANewMessage()
    {
        QFETCH(int, button);
        QFETCH(QPoint, releasedAt);
        // Replaces the failing opener for this test only, and records targets instead.
        OpenerSpy spy;
        AboutDialog box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mousePress(box.contactLabel, Qt::MouseButton(button), {}, QPoint(65, 6));
        QTest::mouseRelease(box.contactLabel, Qt::MouseButton(button), {}, releasedAt);
        QTEST(spy.targets, "opened");
        // Opening the message must not close the box.
        QVERIFY(box.isVisible());
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AboutBoxTest)
#include "test_about_dialog.moc"
