#include "TestFiles.h"
#include "TestPlatform.h"
#include "app/frmMain.h"
#include "platform/Platform.h"
#include "platform/WebEnginePreview.h"
#include "preview/LivePreview.h"
#include "widgets/PlainTextPane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <signal.h>

namespace {

// The script's value, or an invalid QVariant when the page does not answer in time.
QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 10000)
{
    // The answer may come after the wait has given up: it must find the state alive.
    auto result = std::make_shared<QVariant>();
    auto loop = std::make_shared<QEventLoop>();
    page->runJavaScript(script, [result, loop](const QVariant &value) {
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
        writeBytes(root + QStringLiteral("/parts/frame.html"), "<p>framed</p>");
        writeBytes(root + QStringLiteral("/other.html"), "<p>elsewhere</p>");
        writeBytes(secret, "TOPSECRET-1234");
    }
};

const QString kSitePage = QStringLiteral(
    "<html><head><link rel=\"stylesheet\" href=\"css/site.css\">\r\n"
    "<script src=\"js/app.js\" defer></script></head>\r\n"
    "<body><p id=\"c\">colour</p><img id=\"i\" src=\"images/a.png\">\r\n"
    "<img id=\"j\" src=\"file:images/a.png\"><span id=\"u\"></span>\r\n"
    "<iframe id=\"f\" src=\"parts/frame.html\"></iframe><p id=\"out\"></p></body></html>");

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

    // Shows text through a refresh, as the UPDATE! button does.
    void show(const QString &text)
    {
        window->txtWrite().setText(text);
        window->preview().update_Click();
    }
    QString bodyText() const
    {
        // Briefly: a page that does not answer is an empty one, to be asked again.
        return evaluate(page, QStringLiteral("document.body ? document.body.innerText : ''"), 3000)
            .toString();
    }
    bool showsPreviewFile() const
    {
        return page->url() == QUrl::fromLocalFile(window->previewFile().path());
    }
    // Opens path as File > Open does, without saving the page shown.
    void open(const QString &path)
    {
        messages.answers << MessageBoxes::Answer::No;
        dialogs.paths << path;
        window->actions().open->trigger();
    }
};

int pageDialogsOpen()
{
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            ++open;
    }
    return open;
}

} // namespace

class WebPreviewTest : public QObject
{
    Q_OBJECT
private slots:
    void previewRendersThePageAndFollowsEdits();
    void relativeReferencesLoadFromThePagesFolder();
    void scriptsCannotReadLocalFiles();
    void linksToTheWebOpenOnTheDesktop();
    void scriptNavigationIsUndoneByTheNextRefresh();
    void alertLoopLeavesTheEditorWorking();
    void busyPageIsReplacedByTheNextRefresh();
    void crashedRendererRecoversAtTheNextRefresh();
    void refreshesWhileLoadingDoNotQueue();
};

void WebPreviewTest::previewRendersThePageAndFollowsEdits()
{
    RealWindow w;
    QVERIFY(w.bodyText().contains(QStringLiteral("Welcome to Larkspire")));

    // A long page, scrolled to the bottom, stays at the bottom when a refresh reloads it.
    QString longPage;
    for (int i = 0; i < 400; ++i)
        longPage += QStringLiteral("<p>line %1</p>\r\n").arg(i);
    w.window->auto_update_on->click();
    w.window->txtWrite().setText(longPage + QStringLiteral("<p>caf\u00e9 end</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("caf\u00e9 end")), 30000);
    evaluate(w.page, QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
    const int scrolled = evaluate(w.page, QStringLiteral("window.scrollY")).toInt();
    QVERIFY(scrolled > 1000);

    w.window->txtWrite().setSelStart(w.window->txtWrite().text().size());
    w.window->txtWrite().setSelText(QStringLiteral("<p>typed</p>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("typed")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("window.scrollY")).toInt() >= scrolled - 50, 10000);
}

void WebPreviewTest::relativeReferencesLoadFromThePagesFolder()
{
    Site site;
    writeBytes(site.page, kSitePage.toUtf8());
    RealWindow w;
    w.open(site.page);
    QCOMPARE(w.window->CmDialog.FileName, site.page);
    w.window->preview().update_Click();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
            .toString(),
        QStringLiteral("script ran"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37,
        10000);
    QCOMPARE(evaluate(w.page, QStringLiteral("document.getElementById('j').naturalWidth")).toInt(),
             37);
    QCOMPARE(
        evaluate(w.page, QStringLiteral("getComputedStyle(document.getElementById('c')).color"))
            .toString(),
        QStringLiteral("rgb(1, 2, 3)"));
    // url() inside the style sheet: the image it names gives the element its size.
    QCOMPARE(evaluate(w.page,
                      QStringLiteral("document.getElementById('u').getBoundingClientRect().width"))
                 .toInt(),
             37);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('f').contentDocument.body."
                                        "innerText"))
            .toString()
            .contains(QStringLiteral("framed")),
        10000);
    QVERIFY(w.showsPreviewFile());
    QFile previewFile(w.window->previewFile().path());
    QVERIFY(previewFile.open(QIODevice::ReadOnly));
    // The preview file holds the text.
    QCOMPARE(previewFile.readAll(), w.window->txtWrite().text().toUtf8());

    // The same text as a page without a file resolves in the preview folder: nothing loads.
    w.messages.answers << MessageBoxes::Answer::No;
    w.window->actions().newPage->trigger(); // File > New
    QVERIFY(w.window->CmDialog.FileName.isEmpty());
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(kSitePage);
    QVERIFY(loaded.wait(30000));
    QCOMPARE(evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(),
             0);
    QVERIFY(evaluate(w.page, QStringLiteral("getComputedStyle(document.getElementById('c')).color"))
                .toString() != QStringLiteral("rgb(1, 2, 3)"));
    QCOMPARE(evaluate(w.page, QStringLiteral("(document.getElementById('out') || {}).textContent"))
                 .toString(),
             QString());
}

void WebPreviewTest::scriptsCannotReadLocalFiles()
{
    Site site;
    const QString secretUrl = QUrl::fromLocalFile(site.secret).toString();
    const QString page =
        QStringLiteral(
            "<link rel=\"stylesheet\" href=\"css/site.css\">\r\n"
            "<p id=\"c\">colour</p><img id=\"i\" src=\"images/a.png\">\r\n"
            "<iframe id=\"f\" src=\"%1\"></iframe>\r\n"
            "<iframe id=\"g\" src=\"../private/secret.txt\"></iframe>\r\n"
            "<script>\r\n"
            "window.results = {};\r\n"
            "function read(name, url) {\r\n"
            "  fetch(url).then(r => r.text()).then(t => results[name] = 'read: ' + t,\r\n"
            "                                      e => results[name] = 'refused');\r\n"
            "  var x = new XMLHttpRequest();\r\n"
            "  x.onload = () => results[name + ' xhr'] = 'read: ' + x.responseText;\r\n"
            "  x.onerror = () => results[name + ' xhr'] = 'refused';\r\n"
            "  try { x.open('GET', url); x.send(); } catch (e) { results[name + ' xhr'] = "
            "'refused'; }\r\n"
            "}\r\n"
            "read('absolute', '%1');\r\n"
            "read('relative', '../private/secret.txt');\r\n"
            "read('own style sheet', 'css/site.css');\r\n"
            "</script>")
            .arg(secretUrl);
    writeBytes(site.page, page.toUtf8());
    RealWindow w;
    w.open(site.page);
    w.window->preview().update_Click();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("Object.keys(window.results || {}).length")).toInt(), 6,
        30000);
    const QString results =
        evaluate(w.page, QStringLiteral("JSON.stringify(window.results)")).toString();
    QVERIFY2(!results.contains(QStringLiteral("read:")), qPrintable(results));
    const QString frameText = QStringLiteral(
        "(function(id) { try { var d = document.getElementById(id).contentDocument;"
        " return d && d.body ? d.body.innerText : ''; } catch (e) { return ''; } })('%1')");
    for (const char *id : {"f", "g"}) {
        const QString text = evaluate(w.page, frameText.arg(QLatin1String(id))).toString();
        QVERIFY2(!text.contains(QStringLiteral("TOPSECRET")), qPrintable(text));
    }
    // The page's own image and style sheet still load.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(w.page, QStringLiteral("document.getElementById('i').naturalWidth")).toInt(), 37,
        10000);
    QCOMPARE(
        evaluate(w.page, QStringLiteral("getComputedStyle(document.getElementById('c')).color"))
            .toString(),
        QStringLiteral("rgb(1, 2, 3)"));
}

void WebPreviewTest::linksToTheWebOpenOnTheDesktop()
{
    RealWindow w;
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(
        QStringLiteral("<p>links</p>\r\n"
                       "<a id=\"l\" href=\"https://example.invalid/page\">web</a>\r\n"
                       "<a id=\"t\" target=\"_blank\" href=\"http://example.invalid/tab\">tab</a>"
                       "\r\n<a id=\"m\" href=\"mailto:someone@example.invalid\">mail</a>"));
    QVERIFY(loaded.wait(30000));
    // Clicked with the mouse, as a user clicks them.
    QWidget *surface = w.webPreview->view()->focusProxy();
    QVERIFY(surface);
    for (const char *id : {"l", "t", "m"}) {
        const QVariantList box =
            evaluate(w.page, QStringLiteral("(function (r) { return [r.left + r.width / 2, r.top + "
                                            "r.height / 2]; })(document.getElementById('%1')"
                                            ".getBoundingClientRect())")
                                 .arg(QLatin1String(id)))
                .toList();
        QCOMPARE(box.size(), 2);
        QTest::mouseClick(surface, Qt::LeftButton, {},
                          QPoint(int(box[0].toDouble()), int(box[1].toDouble())));
    }
    const QList<QUrl> expected = {QUrl(QStringLiteral("https://example.invalid/page")),
                                  QUrl(QStringLiteral("http://example.invalid/tab")),
                                  QUrl(QStringLiteral("mailto:someone@example.invalid"))};
    QTRY_COMPARE_WITH_TIMEOUT(w.launcher.opened, expected, 10000);
    QVERIFY(w.showsPreviewFile());
    QCOMPARE(w.bodyText().left(5), QStringLiteral("links"));
}

void WebPreviewTest::scriptNavigationIsUndoneByTheNextRefresh()
{
    Site site;
    writeBytes(site.page, "<p>first</p>");
    RealWindow w;
    w.open(site.page);
    w.show(QStringLiteral("<p>first</p><script>location.href = 'other.html';</script>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("elsewhere"), 30000);
    QVERIFY(!w.showsPreviewFile());

    w.show(QStringLiteral("<p>back</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("back"), 30000);
    QVERIFY(w.showsPreviewFile());
}

void WebPreviewTest::alertLoopLeavesTheEditorWorking()
{
    RealWindow w;
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.show(QStringLiteral("<p>loop</p><script>for (;;) alert('again');</script>"));
    auto *notice = w.webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
    QVERIFY(notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 30000);
    QVERIFY(notice->text().contains(QStringLiteral("not shown")));
    QVERIFY(pageDialogsOpen() <= 3);
    QVERIFY(!QApplication::activeModalWidget());

    // Edit > Select All by its shortcut, while the page goes on asking.
    QApplication::setActiveWindow(w.window.get());
    auto *source = w.window->findChild<QPlainTextEdit *>(QStringLiteral("txtWrite"));
    QVERIFY(source);
    source->setFocus();
    w.window->txtWrite().setSelStart(0);
    QTest::keyClick(source, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w.window->txtWrite().selLength(), w.window->txtWrite().text().size());

    // And the next refresh shows the next text.
    w.show(QStringLiteral("<p>calm</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("calm"), 30000);
    for (QWidget *box : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(box))
            box->close();
    }
}

void WebPreviewTest::busyPageIsReplacedByTheNextRefresh()
{
    RealWindow w;
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    w.show(QStringLiteral("<p>busy</p><script>setTimeout(function () { for (;;) {} }, 0);"
                          "</script>"));
    QVERIFY(loaded.wait(30000));
    // The page no longer answers.
    QTRY_VERIFY_WITH_TIMEOUT(!evaluate(w.page, QStringLiteral("1"), 1000).isValid(), 10000);

    w.show(QStringLiteral("<p>fresh</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("fresh"), 30000);
    QVERIFY(w.showsPreviewFile());

    // A page that hangs every time it loads is ended, and says so, until the next refresh.
    w.show(QStringLiteral("<p>stuck</p><script>for (;;) {}</script>"));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("stopped answering")), 60000);
    w.show(QStringLiteral("<p>mended</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("mended"), 30000);
}

void WebPreviewTest::crashedRendererRecoversAtTheNextRefresh()
{
    RealWindow w;
    const qint64 pid = w.page->renderProcessPid();
    QVERIFY(pid > 0);
    QSignalSpy ended(w.page, &QWebEnginePage::renderProcessTerminated);
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    QVERIFY(ended.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(w.bodyText().contains(QStringLiteral("preview stopped")), 30000);

    w.show(QStringLiteral("<p>after the crash</p>"));
    QTRY_COMPARE_WITH_TIMEOUT(w.bodyText(), QStringLiteral("after the crash"), 30000);
}

void WebPreviewTest::refreshesWhileLoadingDoNotQueue()
{
    // Keys typed into a large page with Auto Update on, at a fast typist's pace: a refresh
    // that replaces a load still under way ends it, so the loads do not queue up one per
    // key, and the last text shows. Nothing in the editor waits for the view.
    RealWindow w;
    QString big;
    for (int i = 0; i < 40000; ++i)
        big += QStringLiteral("<p class=\"row\">Line %1 of the page, <b>bold</b></p>\n").arg(i);
    PlainTextPane &pane = w.window->txtWrite();
    pane.setText(big);
    w.window->auto_update_on->click();
    pane.setSelStart(pane.length());
    QSignalSpy loaded(w.page, &QWebEnginePage::loadFinished);
    constexpr int keys = 12;
    for (int i = 0; i < keys; ++i) {
        QTest::keyClick(&pane.widget(), char('a' + i));
        QTest::qWait(50); // the time between two keys
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.window->preview().writing() && !loaded.isEmpty() &&
                                 loaded.last().first().toBool() && !w.page->isLoading(),
                             60000);
    QVERIFY2(loaded.size() < keys / 2, qPrintable(QString::number(loaded.size())));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("document.body.innerText"))
                                 .toString()
                                 .endsWith(QStringLiteral("abcdefghijkl")),
                             10000);
}

QTEST_MAIN(WebPreviewTest)
#include "tst_web_preview.moc"
