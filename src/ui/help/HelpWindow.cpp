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
#include <QScreen>
#include <QShowEvent>

#include <optional>

namespace pxw {

namespace {

constexpr std::uint32_t kStartInterval = 20;

// The help text as the memo holds it: one paragraph per line.
QString helpTextForMemo()
{
    QStringList lines;
    for (const std::string_view line : helpText())
        lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    return lines.join(QLatin1Char('\n'));
}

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

TForm4::TForm4(QWidget* parent) : FixedDialog(QStringLiteral("Help"), 403, 275, parent)
{
    setObjectName(QStringLiteral("Form4"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 248, 401, 25);
    Memo1->setPlainText(helpTextForMemo());
    Memo1->hide();

    BitBtn1 = new QPushButton(okGlyph(), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(164, 248, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

void TForm4::FormCreate()
{
    HelpPanel = new TSecretPanel(this);
    HelpPanel->setObjectName(QStringLiteral("HelpPanel"));
    HelpPanel->setGeometry(5, 8, 393, 233);
    HelpPanel->setToolTip(QStringLiteral("Q - Faster\nA - Slower\nZ - Stop"));
    HelpPanel->setAlignment(TAlignment::taLeftJustify);
    HelpPanel->setCycled(true);
    HelpPanel->setInterval(kStartInterval);
    HelpPanel->setLines(Memo1->toPlainText().split(QLatin1Char('\n')));
    HelpPanel->setColor(Qt::black);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    HelpPanel->setFont(font);
    HelpPanel->setFontColor(QColor(0, 191, 191));
    // The OK button stays first in the tab order; the panel takes no focus.
    HelpPanel->setFocusPolicy(Qt::NoFocus);
}

void TForm4::FormShow() { HelpPanel->setActive(true); }

void TForm4::FormHide() { HelpPanel->setActive(false); }

void TForm4::BitBtn1KeyDown(int Key)
{
    if (Key == Qt::Key_Escape)
        close();
    if (const auto key = helpKeyOf(Key))
        HelpPanel->setInterval(helpKeyInterval(*key, HelpPanel->interval(), SavedInterval));
}

void TForm4::showEvent(QShowEvent* event)
{
    FixedDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The Help window stands in the middle of the desktop, not over the main window.
    if (const QScreen* desktop = screen())
        centreOn(desktop->geometry());
    BitBtn1->setFocus();
    guarded(this, [this] { FormShow(); });
}

void TForm4::hideEvent(QHideEvent* event)
{
    FixedDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    guarded(this, [this] { FormHide(); });
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || helpKeyOf(key)) {
        guarded(this, [this, key] { BitBtn1KeyDown(key); });
        event->accept();
        return;
    }
    FixedDialog::keyPressEvent(event);
}

}  // namespace pxw
