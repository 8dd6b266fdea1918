/*
 * Builds the About dialog by hand. Every control is placed in twips, converted to pixels at the
 * screen's logical DPI, and given its design name as its object name. The DPI is read before any
 * geometry is set, because every twips() call and the paint handler use it. The OK button closes
 * the dialog, which then deletes itself, and the System Info button hands off to the given
 * SysInfo.
 */
#include "about/frmAbout.h"

#include "about/AboutTexts.h"
#include "about/SysInfo.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

frmAbout::frmAbout(SysInfo &sysInfo, QWidget *parent) : QDialog(parent)
{
    // The dialog frees itself when closed, so it must live on the heap and no pointer to it may be
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog frame without minimise or maximise; a dialog, so not in the taskbar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Stays at 96 when the widget has no screen yet.
    if (const QScreen *s = screen())
        m_dpi = s->logicalDotsPerInch();
    setWindowIcon(icon());
    // At 96 DPI, with 1440 twips per inch, one pixel is 15 twips, so 5730 by 3555 twips is about
    // 382 by 237 pixels.
    setFixedSize(Twips::toPixels(QSize(5730, 3555), m_dpi));

    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    // Each label is a child of the dialog, which owns and deletes it.
    auto label = [&](const char *name, const QString &text, QRect geometry) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1StringView(name));
        l->setGeometry(geometry);
        l->setPalette(black);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto *picIcon = label("picIcon", QString(), twips(240, 240, 540, 540));
    // The pixmap is drawn at the label's pixel size, so it follows the DPI.
    picIcon->setPixmap(icon().pixmap(picIcon->size()));
    auto *lblTitle = label("lblTitle", AboutTexts::title(), twips(1050, 240, 3885, 480));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    m_lblVersion = label("lblVersion", QString(), twips(1050, 720, 3885, 225));
    label("lblDescription", AboutTexts::description(), twips(1050, 1125, 3885, 1170));
    // The link shows the address itself; rich text and external links let a click open it in the
    // default browser.
    auto *hyperlink =
        label("hyperlink", QStringLiteral("<a href=\"%1\">%1</a>").arg(AppTexts::productUrl()),
              twips(2160, 1920, 2760, 225));
    hyperlink->setTextFormat(Qt::RichText);
    hyperlink->setOpenExternalLinks(true);
    hyperlink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label("lblDisclaimer", AboutTexts::disclaimer(), twips(255, 2625, 3870, 825));

    auto *cmdOK = new QPushButton(AboutTexts::ok(), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4245, 2640, 1260, 345));
    cmdOK->setDefault(true); // Enter; Esc rejects the dialog, the cancel button's role
    auto *cmdSysInfo = new QPushButton(AboutTexts::systemInfo(), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twips(4260, 3075, 1245, 345));
    // Kept off so that focus on this button does not take Enter away from OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // sysInfo is captured by reference, so it must outlive the dialog.
    connect(cmdSysInfo, &QPushButton::clicked, this, [&sysInfo] { sysInfo.StartSysInfo(); });

    // Runs only after the controls exist, because it writes to m_lblVersion.
    Form_Load();
    // A fixed position in twips rather than a centred one; at 96 DPI this is about 174 by 129
    // pixels.
    move(Twips::toPixels(2610, m_dpi), Twips::toPixels(1935, m_dpi));
}

void frmAbout::Form_Load()
{
    setWindowTitle(AboutTexts::caption());
    m_lblVersion->setText(AboutTexts::version());
}

QRect frmAbout::twips(int left, int top, int width, int height) const
{
    return Twips::toPixels(QRect(left, top, width, height), m_dpi);
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // An etched line: grey, with white one pixel-row below it.
    QPainter p(this);
    const int x1 = Twips::toPixels(90, m_dpi);
    const int x2 = Twips::toPixels(5654, m_dpi);
    const int y = Twips::toPixels(2445, m_dpi);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(x1, y, x2, y);
    p.setPen(QPen(Qt::white, 2));
    // The white line starts 15 twips further right and one pixel row lower than the grey one. At
    // 96 DPI both lie near y 163.
    p.drawLine(Twips::toPixels(105, m_dpi), y + 1, x2, y + 1);
}

QIcon frmAbout::icon()
{
    // Drawn once at 64 pixels on a transparent background, as a white bar and dot on an orange
    // disc.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xe0, 0x8a, 0x1e));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(32, 28, 32, 48);
    p.drawPoint(32, 16);
    p.end();
    return QIcon(pixmap);
}
