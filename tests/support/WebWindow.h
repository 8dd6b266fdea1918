#pragma once

#include "TestFiles.h"
#include "TestPlatform.h"
#include "WindowParts.h"
#include "app/frmMain.h"
#include "platform/WebEnginePreview.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QEventLoop>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

// The script's value, or an invalid QVariant when the page does not answer in time. The
// script runs beside the page's own, or in the editor's own world of the page.
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 10000,
                         quint32 world = QWebEngineScript::MainWorld)
{
    // The answer may come after the wait has given up: it must find the state alive.
    auto result = std::make_shared<QVariant>();
    auto loop = std::make_shared<QEventLoop>();
    page->runJavaScript(script, world, [result, loop](const QVariant &value) {
        *result = value;
        loop->quit();
    });
    QTimer::singleShot(timeoutMs, loop.get(), &QEventLoop::quit);
    loop->exec();
    return *result;
}

// A site folder as an author keeps it: the page, an image, a style sheet, a script and a
// page shown in a frame. Beside it, a private file no page may read.
struct Site
{
    QTemporaryDir dir;
    QString root = dir.path() + QStringLiteral("/site");
    QString page = root + QStringLiteral("/index.html");
    QString secret = dir.path() + QStringLiteral("/private/secret.txt");

    Site()
    {
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/images")));
        QVERIFY(image.save(root + QStringLiteral("/images/a.png")));
        writeBytes(root + QStringLiteral("/css/site.css"),
                   "#c { color: rgb(1, 2, 3) }\n"
                   "#u { display: inline-block; content: url(../images/a.png) }\n");
        writeBytes(root + QStringLiteral("/js/app.js"),
                   "(document.getElementById('out') || {}).textContent = 'script ran';\n");
        writeBytes(root + QStringLiteral("/parts/frame.html"),
                   "<p>framed</p><script>parent.postMessage('framed', '*');</script>");
        writeBytes(root + QStringLiteral("/other.html"), "<p>elsewhere</p>");
        writeBytes(secret, "TOPSECRET-1234");
    }
};

// The main window with the real browser view over the scripted fakes.
struct RealWindow : TestPlatform
{
    QTemporaryDir dir;
    std::unique_ptr<frmMain> window;
    QWebEnginePage *page = nullptr;

    RealWindow()
    {
        window =
            std::make_unique<frmMain>(withWebEngine, dir.path() + QStringLiteral("/larkspire"));
        page = webPreview->view()->page();
        QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
        window->show();
        QVERIFY(loaded.wait(30000)); // the first refresh, started as the window was made
    }
    ~RealWindow() { window.reset(); } // the view goes before the application
    QString previewFile() const { return previewFileIn(dir.path() + QStringLiteral("/larkspire")); }

    // Shows text through a refresh, as the UPDATE! button does.
    void show(const QString &text)
    {
        parts(*window).txtWrite().setText(text);
        parts(*window).preview().update_Click();
    }
    QString bodyText() const
    {
        // Briefly: a page that does not answer is an empty one, to be asked again.
        return evaluate(page, QStringLiteral("document.body ? document.body.innerText : ''"), 3000)
            .toString();
    }
    // Waits until the page hears the mouse. The engine drops input that comes before the
    // page's first frame is drawn, which loadFinished does not wait for. The probe clicks a
    // spot where the page has nothing, so it follows no link.
    bool hearsClicks() const
    {
        evaluate(page, QStringLiteral("window.heard = 0; document.addEventListener('mousedown',"
                                      " function () { window.heard++; }, true)"));
        QWidget *surface = webPreview->view()->focusProxy();
        const QPoint empty(surface->width() - 5, surface->height() - 5);
        for (int tries = 0; tries < 100; ++tries) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, empty);
            if (evaluate(page, QStringLiteral("window.heard"), 3000).toInt() > 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    // Clicks the page's element with this id with the mouse, as a user does: at its centre,
    // or just inside its top left corner. False when the page has no such element.
    bool clickElement(const QString &id, bool atCentre) const
    {
        const QVariantList box =
            evaluate(page, QStringLiteral("(function (r) { return %1; })(document."
                                          "getElementById('%2').getBoundingClientRect())")
                               .arg(atCentre ? QStringLiteral("[r.left + r.width / 2, "
                                                              "r.top + r.height / 2]")
                                             : QStringLiteral("[r.left + 5, r.top + 5]"),
                                    id))
                .toList();
        if (box.size() != 2)
            return false;
        QTest::mouseClick(webPreview->view()->focusProxy(), Qt::LeftButton, {},
                          QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
        return true;
    }
    // True while the view shows the page a refresh shows: the page's own file's path (the
    // preview file's, for a page without one) on the preview's own server.
    bool showsPreviewFile() const
    {
        const QUrl url = page->url();
        const QString path = parts(*window).page().fileName().isEmpty()
                                 ? previewFile()
                                 : parts(*window).page().fileName();
        return url.scheme() == QStringLiteral("http") &&
               url.host().endsWith(QStringLiteral(".localhost")) &&
               url.path(QUrl::FullyDecoded) == path;
    }
    // Opens path as File > Open does, without saving the page shown.
    void open(const QString &path)
    {
        messages.answers << MessageBoxes::Answer::No;
        dialogs.paths << path;
        parts(*window).actions().open->trigger();
    }
};
