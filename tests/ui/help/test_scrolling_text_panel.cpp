// The scrolling text panel on its real timer: starting and stopping, the
// children it hides, freezing, restarting, resizing, and what a tick draws.
#include "ui/help/ScrollingTextPanel.h"
#include "ui/platform/Timer.h"
#include "support/FakeDialogs.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace pxw;

namespace {

// A shown panel, black with white bold text, over lines.
struct Scroller {
    // A fixed 16-pixel bold font without antialiasing gives whole-pixel glyphs in exact colours
    // for pixelsOf.
    explicit Scroller(const QStringList& lines, QSize size = QSize(160, 80))
    {
        panel.resize(size);
        panel.setColor(Qt::black);
        panel.setFontColor(Qt::white);
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPixelSize(16);
        font.setBold(true);
        // Whole pixels only, so colours and positions can be compared exactly.
        font.setStyleStrategy(QFont::NoAntialias);
        panel.setFont(font);
        panel.setLines(lines);
        panel.show();
    }

    // Declared before panel, so it is constructed first and destroyed last, outliving the panel.
    test::FakeDialogs dialogs;
    ScrollingTextPanel panel;
};

QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    return lines;
}

// The bounding box of the pixels of image that are exactly colour.
QRect pixelsOf(const QImage& image, const QColor& colour)
{
    // Same bounding-box approach as an exact match; an empty rectangle means the colour never
    // appears.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Throws from the start step so aFailedStartLeavesThePanelStopped can check the state after a
// start that fails.
class FailingStart : public ScrollingTextPanel {
protected:
    void doStartPlay() override { throw std::runtime_error("no start"); }
};

}  // namespace

class ScrollingTextPanelTest : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        ScrollingTextPanel panel;
        QVERIFY(!panel.active());
        QCOMPARE(panel.alignment(), TextAlignment::Center);
        QVERIFY(!panel.cycled());
        QCOMPARE(panel.glyphLayout(), GlyphLayout::Left);
        QCOMPARE(panel.interval(), 30u);
        QCOMPARE(panel.linesText(), QStringList());
        QCOMPARE(panel.scrollDirection(), ScrollDirection::Vertical);
        QCOMPARE(panel.textStyle(), BevelCut::None);
        QCOMPARE(panel.bevelOuter(), BevelCut::Lowered);
        QCOMPARE(panel.bevelInner(), BevelCut::None);
        QCOMPARE(panel.lineHeight(), 1);
        QVERIFY(!panel.scrollTimer().isTicking());
        QVERIFY(panel.offscreenBitmap() == nullptr);
        // The interval can also be read as a Qt property, with the same default.
        QCOMPARE(panel.property("interval").toUInt(), 30u);
    }

    // A two-line panel 40 pixels high keeps the pass short with interval 1.
    void stopsAfterThePassAndShowsItsChildrenAgain()
    {
        Scroller s({QStringLiteral("one"), QStringLiteral("two")}, QSize(120, 40));
        auto* shown = new QLabel(QStringLiteral("shown"), &s.panel);
        shown->show();
        auto* hidden = new QLabel(QStringLiteral("hidden"), &s.panel);
        hidden->hide();
        QSignalSpy starts(&s.panel, &ScrollingTextPanel::started);
        QSignalSpy stops(&s.panel, &ScrollingTextPanel::stopped);
        QSignalSpy ticks(&s.panel.scrollTimer(), &Timer::timeout);
        s.panel.setInterval(1);

        s.panel.setActive(true);
        QCOMPARE(starts.count(), 1);
        // While running, every child is hidden. Afterwards only the child that was visible before
        // comes back.
        QVERIFY(shown->isHidden());
        QVERIFY(hidden->isHidden());
        QVERIFY(s.panel.scrollTimer().isTicking());
        QVERIFY(s.panel.offscreenBitmap() != nullptr);
        const int end = s.panel.scrollEnd();
        // A pass runs until the last line has left the top: the area's height plus one line height
        // per line.
        QCOMPARE(end, s.panel.textArea().height() + 2 * s.panel.lineHeight());

        QVERIFY(stops.wait(10000));
        // The tick after the one that reached the end stops the panel.
        QCOMPARE(ticks.count(), end + 1);
        QCOMPARE(starts.count(), 1);
        QCOMPARE(stops.count(), 1);
        QVERIFY(!s.panel.active());
        QVERIFY(!s.panel.scrollTimer().isTicking());
        QCOMPARE(s.panel.scrollOffset(), 0);
        QVERIFY(s.panel.offscreenBitmap() == nullptr);
        QVERIFY(!shown->isHidden());
        QVERIFY(hidden->isHidden());
        QVERIFY(s.dialogs.errors.empty());
    }

    void aCycledPanelStartsOver()
    {
        Scroller s({QStringLiteral("one")}, QSize(80, 30));
        s.panel.setCycled(true);
        s.panel.setInterval(1);
        QSignalSpy stops(&s.panel, &ScrollingTextPanel::stopped);
        std::vector<int> offsets;
        // Records the offset as each tick fires. Entry k holds k + 1, so entry end - 1 holds end,
        // and the next tick wraps to 0 instead of stopping.
        connect(&s.panel.scrollTimer(), &Timer::timeout, this, [&] { offsets.push_back(s.panel.scrollOffset()); });
        s.panel.setActive(true);
        const int end = s.panel.scrollEnd();
        QTRY_VERIFY_WITH_TIMEOUT(offsets.size() > std::size_t(end) + 5, 10000);
        QCOMPARE(offsets[std::size_t(end) - 1], end);
        QCOMPARE(offsets[std::size_t(end)], 0);
        QCOMPARE(offsets[std::size_t(end) + 1], 1);
        QVERIFY(s.panel.active());
        QCOMPARE(stops.count(), 0);
    }

    // With 50 lines the pass is long, so offset 10 is far from its end.
    void intervalZeroFreezesTheText()
    {
        Scroller s(numbered(50));
        s.panel.setCycled(true);
        s.panel.setInterval(1);
        s.panel.setActive(true);
        QTRY_VERIFY_WITH_TIMEOUT(s.panel.scrollOffset() >= 10, 5000);
        // Interval 0 stops the timer but leaves the panel active. Neither the offset nor the
        // picture changes during the wait.
        s.panel.setInterval(0);
        const int frozen = s.panel.scrollOffset();
        const QImage picture = s.panel.offscreenBitmap()->toImage();
        QTest::qWait(100);
        QCOMPARE(s.panel.scrollOffset(), frozen);
        QCOMPARE(s.panel.offscreenBitmap()->toImage(), picture);
        QVERIFY(!s.panel.scrollTimer().isTicking());
        QVERIFY(s.panel.active());

        s.panel.setInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(s.panel.scrollOffset() > frozen, 5000);
        // Continued from where it stood, far from the end of the pass.
        QVERIFY(s.panel.scrollOffset() < s.panel.scrollEnd());
    }

    // Both replacing the lines and adding one through lines() restart the pass at 0, and the end
    // is recomputed: area height plus 10 line heights, then 11.
    void newLinesRestartThePass()
    {
        Scroller s(numbered(30));
        s.panel.setInterval(1);
        s.panel.setActive(true);
        QTRY_VERIFY_WITH_TIMEOUT(s.panel.scrollOffset() >= 10, 5000);
        s.panel.setInterval(0);
        s.panel.setLines(numbered(10));
        QCOMPARE(s.panel.scrollOffset(), 0);
        QCOMPARE(s.panel.scrollEnd(), s.panel.textArea().height() + 10 * s.panel.lineHeight());

        s.panel.setInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(s.panel.scrollOffset() >= 5, 5000);
        s.panel.setInterval(0);
        s.panel.lines().add(QStringLiteral("one more"));
        QCOMPARE(s.panel.scrollOffset(), 0);
        QCOMPARE(s.panel.scrollEnd(), s.panel.textArea().height() + 11 * s.panel.lineHeight());
    }

    // Growing the panel by 40 x 20 grows the text area by the same amount. The offset stays, and
    // the end becomes the new area height plus 30 line heights.
    void resizingKeepsTheOffset()
    {
        Scroller s(numbered(30));
        s.panel.setInterval(1);
        s.panel.setActive(true);
        QTRY_VERIFY_WITH_TIMEOUT(s.panel.scrollOffset() >= 10, 5000);
        s.panel.setInterval(0);
        const int offset = s.panel.scrollOffset();
        const QRect before = s.panel.textArea();

        s.panel.resize(s.panel.width() + 40, s.panel.height() + 20);
        QCOMPARE(s.panel.scrollOffset(), offset);
        QCOMPARE(s.panel.textArea(), before.adjusted(0, 0, 40, 20));
        QCOMPARE(s.panel.scrollEnd(), before.height() + 20 + 30 * s.panel.lineHeight());
        QCOMPARE(s.panel.offscreenBitmap()->size(), s.panel.textArea().size());
    }

    // The rows expect $000000ff as red and $00ff0000 as blue, so the lowest byte of a code is red.
    void aTickDrawsTheLinesInTheirColoursAndPlaces()
    {
        // No timer: each call is one tick.
        Scroller s({QStringLiteral("\\c$000000ffRRR"), QStringLiteral("\\r\\c$0000ff00GGG"),
                    QStringLiteral("\\l\\c$00ff0000BBB")},
                   QSize(240, 120));
        // Interval 0 keeps the timer from adding ticks to the hand-made ones.
        s.panel.setInterval(0);
        s.panel.setActive(true);
        const QRect area = s.panel.textArea();
        const int lh = s.panel.lineHeight();
        // Bring the three lines fully into the area.
        for (int i = 0; i < 3 * lh + 4; ++i)
            s.panel.scrollTick();
        // The offset equals the number of ticks, one pixel each.
        QCOMPARE(s.panel.scrollOffset(), 3 * lh + 4);

        const QImage picture = s.panel.offscreenBitmap()->toImage();
        QCOMPARE(picture.size(), area.size());
        const QRect red = pixelsOf(picture, Qt::red);
        const QRect green = pixelsOf(picture, Qt::green);
        const QRect blue = pixelsOf(picture, Qt::blue);
        QVERIFY(!red.isEmpty() && !green.isEmpty() && !blue.isEmpty());
        // Right and left aligned by their codes; the line without a code takes
        // the alignment the previous pass left, the last line's.
        QVERIFY2(red.left() <= 3, qPrintable(QString::number(red.left())));
        QVERIFY2(green.right() >= area.width() - 4, qPrintable(QString::number(green.right())));
        QVERIFY2(blue.left() <= 3, qPrintable(QString::number(blue.left())));
        QVERIFY(red.bottom() < green.top() && green.bottom() < blue.top());
        QVERIFY(qAbs((green.top() - red.top()) - lh) <= 2);
        // After 3 * lh + 4 ticks the bottom 4 rows lie below the last line and stay background.
        QCOMPARE(picture.pixelColor(area.width() / 2, picture.height() - 1), QColor(Qt::black));
        // The codes moved the panel's alignment to the last one seen.
        QCOMPARE(s.panel.alignment(), TextAlignment::Left);

        // The panel shows that picture in its text area.
        const QImage onScreen = s.panel.grab().toImage().copy(area);
        // Both images are converted to RGB32 so that only pixels, not storage formats, are
        // compared.
        QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    }

    // WWW is drawn in red here. The highlight must differ from both red and black, or its pixels
    // could not be told from the text or the ground.
    void reliefDrawsAHighlightCopyAndTallerLines()
    {
        Scroller s({QStringLiteral("\\c$000000ffWWW")}, QSize(200, 60));
        s.panel.setInterval(0);
        s.panel.setActive(true);
        const int plain = s.panel.lineHeight();
        const QColor highlight = s.panel.toQColor(kSystemButtonHighlight);
        QVERIFY(highlight != QColor(Qt::red) && highlight != QColor(Qt::black));
        for (int i = 0; i < 2 * plain; ++i)
            s.panel.scrollTick();
        QVERIFY(pixelsOf(s.panel.offscreenBitmap()->toImage(), highlight).isEmpty());

        s.panel.setTextStyle(BevelCut::Lowered);
        // Lowered relief adds one pixel to each line for the offset copy.
        QCOMPARE(s.panel.lineHeight(), plain + 1);
        s.panel.scrollTick();
        const QImage picture = s.panel.offscreenBitmap()->toImage();
        const QRect copy = pixelsOf(picture, highlight);
        const QRect text = pixelsOf(picture, Qt::red);
        QVERIFY(!copy.isEmpty() && !text.isEmpty());
        // The highlight copy sits one pixel down and right of the red text.
        QCOMPARE(copy.bottomRight(), text.bottomRight() + QPoint(1, 1));
    }

    // The glyph sits 3 pixels in from the old area's left. The text area then starts after the
    // glyph's 20 pixels, 1 more and 3 more. If the area began at 2, the glyph would be at 5 and
    // the text would start at 29.
    void aGlyphTakesItsPlaceBesideTheText()
    {
        Scroller s(numbered(20));
        s.panel.setInterval(0);
        s.panel.setActive(true);
        for (int i = 0; i < 7; ++i)
            s.panel.scrollTick();
        const QRect before = s.panel.textArea();

        // A yellow square on a magenta ground, magenta being the transparent colour.
        QPixmap glyph(20, 20);
        glyph.fill(Qt::magenta);
        QPainter(&glyph).fillRect(5, 5, 10, 10, Qt::yellow);
        s.panel.setGlyph(glyph);
        QCOMPARE(s.panel.scrollOffset(), 7);
        const QPoint at = s.panel.glyphPos();
        QCOMPARE(at.x(), before.left() + 3);
        QCOMPARE(s.panel.textArea().left(), at.x() + 20 + 1 + 3);
        QCOMPARE(s.panel.offscreenBitmap()->size(), s.panel.textArea().size());

        const QImage shown = s.panel.grab().toImage();
        QCOMPARE(shown.pixelColor(at + QPoint(10, 10)), QColor(Qt::yellow));
        // (1, 1) inside the glyph is magenta, which shows as the panel's black.
        QCOMPARE(shown.pixelColor(at + QPoint(1, 1)), QColor(Qt::black));

        // With the glyph on top, the text keeps its old left edge and starts 20 + 1 + 6 pixels
        // below the glyph's top. The offset still holds.
        s.panel.setGlyphLayout(GlyphLayout::Top);
        QCOMPARE(s.panel.textArea().left(), before.left());
        QCOMPARE(s.panel.textArea().top(), s.panel.glyphPos().y() + 20 + 1 + 6);
        QCOMPARE(s.panel.scrollOffset(), 7);
    }

    // The child is deleted while the running panel is hiding it. Stopping must skip the deleted
    // child and still bring back the one that remains.
    void aChildDeletedWhileHiddenIsForgotten()
    {
        Scroller s({QStringLiteral("x")});
        auto* child = new QLabel(QStringLiteral("gone"), &s.panel);
        auto* stays = new QLabel(QStringLiteral("stays"), &s.panel);
        child->show();
        stays->show();
        s.panel.setActive(true);
        delete child;
        s.panel.setActive(false);
        QVERIFY(!stays->isHidden());
    }

    void aFailedStartLeavesThePanelStopped()
    {
        test::FakeDialogs dialogs;
        FailingStart panel;
        panel.setLines({QStringLiteral("x")});
        auto* child = new QLabel(QStringLiteral("child"), &panel);
        panel.show();
        // The exception reaches the caller. Afterwards the panel is inactive, its timer is
        // stopped, it has no picture, and its child is still visible.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, panel.setActive(true));
        QVERIFY(!panel.active());
        QVERIFY(!panel.scrollTimer().isTicking());
        QVERIFY(panel.offscreenBitmap() == nullptr);
        QVERIFY(!child->isHidden());
    }
};

// Same test entry point and moc include as the other test files.
QTEST_MAIN(ScrollingTextPanelTest)
#include "test_scrolling_text_panel.moc"
