/*
 * Builds the Help dialog. The help lines are joined into a hidden QPlainTextEdit and then split
 * back into the ScrollingTextPanel, which cycles them. Showing and hiding the window, except
 * spontaneous ones, start and stop the panel. keyPressEvent catches Esc and the speed keys Q, A
 * and Z, and handleKey acts on them, passing each speed key on to helpKeyInterval.
 */
#include "ui/help/HelpWindow.h"

#include "core/help/LineCodes.h"
#include "ui/help/ScrollingTextPanel.h"
#include "ui/platform/Guard.h"
#include "ui/platform/Glyphs.h"

#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <optional>

namespace pxw {

namespace {

// Milliseconds per scroll step at start; createPanel gives it to the panel's timer.
constexpr std::uint32_t kStartInterval = 20;

// The help text as the hidden text box holds it: one paragraph per line.
QString helpTextForEdit()
{
    QStringList lines;
    for (const std::string_view line : helpText())
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    return lines.join(QLatin1Char('\n'));
}

// Maps the three speed keys. Every other key gives nullopt, which keyPressEvent uses to let the
// key through.
std::optional<HelpKey> helpKeyOf(int key)
{
    switch (key) {
    case Qt::Key_A: return HelpKey::Slower;
    case Qt::Key_Q: return HelpKey::Faster;
    case Qt::Key_Z: return HelpKey::StopOrResume;
    default: return std::nullopt;
    }
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : FixedDialog(QStringLiteral("Help"), 403, 275, parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setCentredOnScreen(true);

    helpTextEdit = new QPlainTextEdit(this);
    helpTextEdit->setObjectName(QStringLiteral("helpTextEdit"));
    helpTextEdit->setGeometry(0, 248, 401, 25);
    // The edit only holds the text; createPanel reads it back, so it must be filled before the
    // panel is built.
    helpTextEdit->setPlainText(helpTextForEdit());
    helpTextEdit->hide();

    okButton = new QPushButton(okGlyph(), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(164, 248, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // Called last, once helpTextEdit holds the text the panel copies.
    createPanel();
}

void HelpWindow::createPanel()
{
    textPanel = new ScrollingTextPanel(this);
    textPanel->setObjectName(QStringLiteral("textPanel"));
    textPanel->setGeometry(5, 8, 393, 233);
    textPanel->setToolTip(QStringLiteral("Q - Faster\nA - Slower\nZ - Stop"));
    textPanel->setAlignment(TextAlignment::Left);
    textPanel->setCycled(true);
    textPanel->setInterval(kStartInterval);
    // Splitting on the newline undoes helpTextForEdit's join, so each help line becomes one panel
    // line.
    textPanel->setLines(helpTextEdit->toPlainText().split(QLatin1Char('\n')));
    textPanel->setColor(Qt::black);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    textPanel->setFont(font);
    textPanel->setFontColor(QColor(0, 191, 191));
    // The OK button stays first in the tab order; the panel takes no focus.
    textPanel->setFocusPolicy(Qt::NoFocus);
}

void HelpWindow::startScrolling() { textPanel->setActive(true); }

void HelpWindow::stopScrolling() { textPanel->setActive(false); }

void HelpWindow::handleKey(int key)
{
    // Closing hides the dialog, and the hide stops the scrolling through hideEvent.
    if (key == Qt::Key_Escape)
        close();
    if (const auto speedKey = helpKeyOf(key))
        textPanel->setInterval(helpKeyInterval(*speedKey, textPanel->interval(), savedInterval_));
}

void HelpWindow::showEvent(QShowEvent* event)
{
    FixedDialog::showEvent(event);
    // A show from the window system, such as restoring from minimised, does not restart the text
    // from the bottom.
    if (event->spontaneous())
        return;
    okButton->setFocus();
    guarded(this, [this] { startScrolling(); });
}

void HelpWindow::hideEvent(QHideEvent* event)
{
    FixedDialog::hideEvent(event);
    // Likewise, a hide from the window system, such as minimising, leaves the panel running.
    if (event->spontaneous())
        return;
    guarded(this, [this] { stopScrolling(); });
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only Esc and the three speed keys are taken here; every other key goes to
    // FixedDialog::keyPressEvent.
    if (key == Qt::Key_Escape || helpKeyOf(key)) {
        guarded(this, [this, key] { handleKey(key); });
        // Accepted so the key goes no further up to the parent.
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

}  // namespace pxw
