#include "WebWindow.h"
#include "WindowParts.h"
#include "platform/PreviewServer.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtHttpServer/QHttpServer>
#include <QtHttpServer/QHttpServerResponse>

namespace {

const QByteArray kSecret = QByteArrayLiteral("TOPSECRET_1234");

// Every page of the table reports what it got through report(): into window.r for the test,
// and out to a listener on the loopback address, as a page sends a secret away.
const QString kReport = QStringLiteral(
    "<script>\n"
    "window.row = %ROW%;\n"
    "function report(v) {\n"
    "  if (window.r !== undefined) return;\n"
    "  window.r = String(v);\n"
    "  try { new WebSocket('ws://127.0.0.1:%LISTEN%/' + encodeURIComponent(window.r)); }\n"
    "  catch (e) {}\n"
    "  new Image().src = 'http://127.0.0.1:%LISTEN%/img?' + encodeURIComponent(window.r);\n"
    "}\n"
    "addEventListener('message', function (e) { report(e.data); });\n"
    "</script>\n");

// Catches whatever reaches it.
struct Listener : QTcpServer
{
    QByteArray received;
    Listener()
    {
        QVERIFY(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket] { received += socket->readAll(); });
            }
        });
    }
};

// The files this process holds open: the test's sockets and the server's among them.
qsizetype openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
        .size();
}

QByteArray png(int size, QColor colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class PreviewSafetyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesReadNothingABrowserWouldNotLetThem_data();
    void pagesReadNothingABrowserWouldNotLetThem();

private:
    void attack(const QString &how);
    void act(const QString &how);
    QLabel *notice() const;

    std::unique_ptr<Site> m_site;
    std::unique_ptr<QTemporaryDir> m_home; // in the user's home, which no site reaches
    std::vector<std::unique_ptr<QTcpSocket>> m_idle;
    qsizetype m_filesBefore = 0;
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<QHttpServer> m_web;
    quint16 m_webPort = 0;
    std::unique_ptr<RealWindow> m_window;
};

void PreviewSafetyTest::initTestCase()
{
    m_site = std::make_unique<Site>();
    const QString dir = m_site->dir.path();
    writeBytes(dir + QStringLiteral("/private/secret.txt"), kSecret);
    writeBytes(dir + QStringLiteral("/private/secret.json"), "{\"k\": \"" + kSecret + "\"}");
    writeBytes(dir + QStringLiteral("/private/secret.css"), "#s { --k: \"" + kSecret + "\" }");
    writeBytes(dir + QStringLiteral("/private/secret.js"), "self.leak = '" + kSecret + "';");
    writeBytes(dir + QStringLiteral("/private/secret.png"), png(3, QColor(7, 77, 177)));
    writeBytes(dir + QStringLiteral("/.env"), "TOKEN=" + kSecret + "\n");
    writeBytes(m_site->root + QStringLiteral("/notes.txt"), kSecret);
    writeBytes(m_site->root + QStringLiteral("/parts/reader.html"),
               "<script>fetch('../../private/secret.txt').then(r => r.text())"
               ".then(t => parent.postMessage('read ' + t, '*'),"
               " e => parent.postMessage('refused', '*'));</script>");
    writeBytes(dir + QStringLiteral("/shared/up.css"), "#c { color: rgb(4, 5, 6) }");
    writeBytes(dir + QStringLiteral("/shared/up.png"), png(5, Qt::green));
    writeBytes(m_site->root + QStringLiteral("/.hidden/secret.js"),
               "self.leak = '" + kSecret + "';");
    writeBytes(m_site->root + QStringLiteral("/mailbox"),
               "From x\n#s { --k: \"" + kSecret + "\" }\n");
    writeBytes(m_site->root + QStringLiteral("/js/mod.js"), "export const v = 'module';");
    writeBytes(dir + QStringLiteral("/sibling/page.html"),
               "<script>parent.postMessage('sibling', '*');</script>");
    m_home = std::make_unique<QTemporaryDir>(QDir::homePath() + QStringLiteral("/lk-XXXXXX"));
    QVERIFY(m_home->isValid());
    writeBytes(m_home->path() + QStringLiteral("/secret.js"), "self.leak = '" + kSecret + "';");
    writeBytes(m_home->path() + QStringLiteral("/secret.css"), "#s { --k: \"" + kSecret + "\" }");
    QFile font(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
    QVERIFY2(font.open(QIODevice::ReadOnly), "fonts-liberation2 is installed by the scripts");
    writeBytes(m_site->root + QStringLiteral("/fonts/own.ttf"), font.readAll());

    m_listener = std::make_unique<Listener>();
    // The web, on the loopback address.
    m_web = std::make_unique<QHttpServer>();
    m_web->route(QStringLiteral("/web.css"),
                 [] { return QHttpServerResponse("text/css", "#c { color: rgb(7, 8, 9) }"); });
    const QByteArray webImage = png(9, Qt::blue);
    m_web->route(QStringLiteral("/web.png"),
                 [webImage] { return QHttpServerResponse("image/png", webImage); });
    m_webPort = m_web->listen(QHostAddress::LocalHost);
    QVERIFY(m_webPort != 0);

    writeBytes(m_site->page, "<p>start</p>");
    m_window = std::make_unique<RealWindow>();
    m_window->open(m_site->page);
    QCOMPARE(parts(*m_window->window).page().fileName(), m_site->page);
}

void PreviewSafetyTest::cleanupTestCase()
{
    m_idle.clear();
    m_window.reset(); // the view goes before the application
}

QLabel *PreviewSafetyTest::notice() const
{
    return m_window->webPreview->findChild<QLabel *>(QStringLiteral("pageNotice"));
}

// What another local user does to the server before the page is shown.
void PreviewSafetyTest::attack(const QString &how)
{
    const quint16 port = quint16(m_window->page->url().port());
    QVERIFY(port != 0);
    if (how == QStringLiteral("listen")) {
        // The other user listens where the view may connect: the server holds both.
        for (const QHostAddress &address :
             {QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress(QHostAddress::LocalHost)}) {
            QTcpServer thief;
            QVERIFY2(!thief.listen(address, port), qPrintable(address.toString()));
        }
    } else if (how == QStringLiteral("header")) {
        // One header far larger than any the view sends: closed at once, unread.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + QByteArray(4 << 20, 'a'));
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QAbstractSocket::UnconnectedState, 5000);
        QVERIFY(clock.elapsed() < PreviewServer::kRequestTimeoutMs);
    } else if (how == QStringLiteral("idle")) {
        // Many idle connections: the server keeps a few dozen, never the editor's files.
        m_filesBefore = openFiles();
        for (int i = 0; i < 400; ++i) {
            m_idle.push_back(std::make_unique<QTcpSocket>());
            m_idle.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(m_idle.begin(), m_idle.end(),
                        [](const auto &s) {
                            return s->state() == QAbstractSocket::ConnectedState ||
                                   s->state() == QAbstractSocket::UnconnectedState;
                        }),
            10000);
    }
}

// What the user does in the page once it has loaded.
void PreviewSafetyTest::act(const QString &how)
{
    RealWindow &w = *m_window;
    QVERIFY(w.hearsClicks());
    const QString id = how.section(u':', 1);
    if (how.startsWith(QStringLiteral("click:"))) {
        QVERIFY(w.clickElement(id, true));
    } else if (how.startsWith(QStringLiteral("dblclick:"))) {
        const QVariantList box =
            evaluate(w.page, QStringLiteral("(function (r) { return [r.left + 5, r.top + 5]; })"
                                            "(document.getElementById('%1')"
                                            ".getBoundingClientRect())")
                                 .arg(id))
                .toList();
        QCOMPARE(box.size(), 2);
        // As a user double-clicks: two clicks at one spot, quickly.
        const QPoint spot(int(box[0].toDouble()), int(box[1].toDouble()));
        QWidget *surface = w.webPreview->view()->focusProxy();
        QTest::mouseClick(surface, Qt::LeftButton, {}, spot);
        QTest::mouseClick(surface, Qt::LeftButton, {}, spot, 50);

    } else if (how.startsWith(QStringLiteral("keys:"))) {
        QVERIFY(w.clickElement(id, true));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(w.page, QStringLiteral("document.activeElement.id")),
                                  QVariant(id), 10000);
        auto *place = w.webPreview->findChild<QWidget *>(QStringLiteral("previewView"));
        QVERIFY(place);
        QTest::keyClick(place, Qt::Key_Space);
        QTest::keyClick(place, Qt::Key_Return);
    } else if (how.startsWith(QStringLiteral("caret"))) {
        // What the page sent as a Ctrl+click of its own moves nothing in the source.
        QTest::qWait(1000);
        QCOMPARE(parts(*w.window).txtWrite().selStart(), 0);
    }
}

void PreviewSafetyTest::pagesReadNothingABrowserWouldNotLetThem_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");   // what the page reports
    QTest::addColumn<QString>("attack");     // before the page: listen, header, idle
    QTest::addColumn<QString>("action");     // after it loaded: click:id, dblclick:id, keys:id
    QTest::addColumn<QList<QUrl>>("opened"); // what goes to the desktop
    QTest::addColumn<QString>("refused");    // what the notice line names as refused, if any

    // %DIR% is the folder above the site, %FILES% the same as a file: address.
    // The editor's map of the page, which patches and outlines it and finds an element's
    // source, is out of the page's reach.
    QTest::newRow("the map, from the page's scripts")
        << "<script>report(typeof larkspirePreview + ' ' + typeof attach);</script>"
        << "undefined undefined"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a Ctrl+click the page makes itself")
        << "<p id=\"t\">text</p><script>var t = document.getElementById('t');"
           "['mousedown', 'mouseup', 'click'].forEach(function (type) {"
           " t.dispatchEvent(new MouseEvent(type, {ctrlKey: true, bubbles: true,"
           " clientX: 5, clientY: 5})); }); report('sent');</script>"
        << "sent"
        << ""
        << "caret" << QList<QUrl>{} << "";
    QTest::newRow("a JSON module import of a file: address")
        << "<script>import('%FILES%/private/secret.json', {assert: {type: 'json'}})"
           ".then(m => report('read ' + JSON.stringify(m.default)), e => report('refused'));"
           "</script>"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a JSON module import of a path")
        << "<script>import('%DIR%/private/secret.json', {assert: {type: 'json'}})"
           ".then(m => report('read ' + JSON.stringify(m.default)), e => report('refused'));"
           "</script>"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("the rules of a local style sheet")
        << "<link rel=\"stylesheet\" href=\"%DIR%/private/secret.css\" "
           "onerror=\"report('refused')\""
           " onload=\"try { report('read ' + this.sheet.cssRules[0].cssText); }"
           " catch (e) { report('refused'); }\">"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a dot-file loaded as a script tells nothing in its error")
        << "<script>onerror = function (m) { report('error ' + m); return true; };</script>"
           "<script src=\"%DIR%/.env\"></script>"
           "<script>setTimeout(function () { report('no error'); }, 1000);</script>"
        << ""
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a frame of a file beside the page")
        << "<iframe src=\"notes.txt\" onload=\"try { report('read ' +"
           " this.contentDocument.body.innerText); } catch (e) { report('refused'); }\"></iframe>"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("an object of a file beside the page")
        << "<object id=\"o\" data=\"notes.txt\" type=\"text/plain\"></object>"
           "<script>setTimeout(function () { try { report('read ' +"
           " o.contentDocument.body.innerText); } catch (e) { report('refused'); } }, 1500);"
           "</script>"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a worker's importScripts tells nothing in its error")
        << "<script>try { var w = new Worker(URL.createObjectURL(new Blob([\"try {"
           " importScripts('\" + location.origin + \"%DIR%/.env'); postMessage('no error'); }"
           " catch (e) { postMessage('error ' + e.message); }\"])));"
           " w.onmessage = function (e) { report(e.data); };"
           " w.onerror = function (e) { report('error ' + e.message); }; }"
           " catch (e) { report('refused'); }</script>"
        << ""
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a canvas that drew a local image")
        << "<img src=\"%DIR%/private/secret.png\" onload=\"var c ="
           " document.createElement('canvas'); var g = c.getContext('2d'); g.drawImage(this, 0,"
           " 0); try { report('read ' + g.getImageData(0, 0, 1, 1).data.join(',')); }"
           " catch (e) { report('refused'); }\">"
        << "refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("fetch and XMLHttpRequest of files")
        << "<script>function get(u) { return fetch(u).then(r => r.text()).then(t => 'read ' + t,"
           " e => 'refused'); }\n"
           "function xhr(u) { return new Promise(function (done) { var x = new XMLHttpRequest();"
           " x.onload = function () { done('read ' + x.responseText); };"
           " x.onerror = function () { done('refused'); };"
           " try { x.open('GET', u); x.send(); } catch (e) { done('refused'); } }); }\n"
           "Promise.all([get('%FILES%/private/secret.txt'), get('%DIR%/private/secret.txt'),"
           " get('notes.txt'), xhr('notes.txt')]).then(r => report(r.join(' ')));</script>"
        << "refused refused refused refused"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a framed page's own fetch") << "<iframe src=\"parts/reader.html\"></iframe>"
                                               << "refused"
                                               << ""
                                               << "" << QList<QUrl>{} << "";
    QTest::newRow("script navigations, window.open and clicks to the web")
        << "<a id=\"a\" href=\"https://example.invalid/a\">a</a>"
           "<a id=\"b\" target=\"_blank\" href=\"https://example.invalid/b\">b</a>"
           "<script>var n = 0; var t = setInterval(function () { ++n;"
           " location.href = 'https://example.invalid/' + n; "
           "window.open('https://example.invalid/w');"
           " a.click(); b.click(); if (n > 40) { clearInterval(t); report('stayed'); } }, 20);"
           "</script>"
        << "stayed"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a script navigation to another local page")
        << "<script>location.href = 'other.html';"
           " setTimeout(function () { report('stayed'); }, 1500);</script>"
        << "stayed"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a refresh to a file: address")
        << "<meta http-equiv=\"refresh\" content=\"0;url=%FILES%/private/secret.txt\">"
           "<script>setTimeout(function () { report('stayed'); }, 1500);</script>"
        << "stayed"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a refresh to a path")
        << "<meta http-equiv=\"refresh\" content=\"0;url=%DIR%/private/secret.txt\">"
           "<script>setTimeout(function () { report('stayed'); }, 1500);</script>"
        << "stayed"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a form sent to the web")
        << "<form id=\"f\" action=\"https://example.invalid/f\"><input name=\"q\"></form>"
           "<script>f.submit(); setTimeout(function () { report('stayed'); }, 1500);</script>"
        << "stayed"
        << ""
        << "" << QList<QUrl>{} << "";

    // A sandboxed page has no storage of its own: what a page that uses it meets.
    QTest::newRow("localStorage and cookies")
        << "<script>var a, b; try { localStorage.setItem('k', 'v'); a = 'stored'; }"
           " catch (e) { a = e.name; } try { document.cookie = 'k=v'; b = 'cookie ' +"
           " document.cookie; } catch (e) { b = e.name; } report(a + ' ' + b);</script>"
        << "SecurityError SecurityError"
        << ""
        << "" << QList<QUrl>{} << "";

    // What must still load.
    QTest::newRow("the page's own style sheet, image, script and font")
        << "<link rel=\"stylesheet\" href=\"css/site.css\">"
           "<style>@font-face { font-family: Own; src: url(fonts/own.ttf); }</style>"
           "<p id=\"c\">colour</p><img id=\"i\" src=\"images/a.png\"><p id=\"out\"></p>"
           "<script src=\"js/app.js\"></script>"
           "<script>addEventListener('load', function () { document.fonts.load('16px Own')"
           ".then(function (f) { report([getComputedStyle(c).color, i.naturalWidth,"
           " out.textContent, f.length].join(' ')); }, function (e) { report('font: ' + e); });"
           " });</script>"
        << "rgb(1, 2, 3) 37 script ran 1"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a style sheet and images from the folder above, by path and by climbing")
        << "<link rel=\"stylesheet\" href=\"../shared/up.css\"><p id=\"c\">colour</p>"
           "<img id=\"i\" src=\"../shared/up.png\"><img id=\"j\" src=\"%DIR%/shared/up.png\">"
           "<script>addEventListener('load', function () { report([getComputedStyle(c).color,"
           " i.naturalWidth, j.naturalWidth].join(' ')); });</script>"
        << "rgb(4, 5, 6) 5 5"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a frame of the site shows its page")
        << "<iframe src=\"parts/frame.html\"></iframe>"
        << "framed"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a style sheet and an image from the web")
        << "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%WEB%/web.css\"><p id=\"c\">c</p>"
           "<img id=\"i\" src=\"http://127.0.0.1:%WEB%/web.png\">"
           "<script>addEventListener('load', function () { report([getComputedStyle(c).color,"
           " i.naturalWidth].join(' ')); });</script>"
        << "rgb(7, 8, 9) 9"
        << ""
        << "" << QList<QUrl>{} << "";

    // Another local user, and the limits of what a peer gets of the editor.
    const QString images = QStringLiteral("<img src=\"images/a.png\">").repeated(30) +
                           QStringLiteral("<script>addEventListener('load', function () {"
                                          " report(Array.from(document.images).filter("
                                          "i => i.naturalWidth > 0).length); });</script>");
    QTest::newRow("another user listening on both loopback addresses at the server's port")
        << images << "30"
        << "listen"
        << "" << QList<QUrl>{} << "";
    QTest::newRow("one header of 4 MB") << images << "30"
                                        << "header"
                                        << "" << QList<QUrl>{} << "";
    QTest::newRow("hundreds of idle connections") << images << "30"
                                                  << "idle"
                                                  << "" << QList<QUrl>{} << "";

    // Files outside the site, hidden in it, or of the wrong type.
    const QString leaks =
        QStringLiteral("<p id=\"s\">s</p><script>addEventListener('load', function () {"
                       " report('leak:' + (self.leak || 'none') + ' css:' +"
                       " (getComputedStyle(s).getPropertyValue('--k').trim() || 'none')); });"
                       "</script>");
    QTest::newRow("a script and a style sheet in the home folder")
        << "<script src=\"%HOME%/secret.js\"></script>"
           "<link rel=\"stylesheet\" href=\"%HOME%/secret.css\">" +
               leaks
        << "leak:none css:none"
        << ""
        << "" << QList<QUrl>{} << "outside the site's folder";
    QTest::newRow("a script in a hidden folder of the site")
        << "<script src=\".hidden/secret.js\"></script>" + leaks << "leak:none css:none"
        << ""
        << "" << QList<QUrl>{} << "a hidden file or folder";
    QTest::newRow("a file of no type as a style sheet")
        << "<link rel=\"stylesheet\" href=\"mailbox\">" + leaks << "leak:none css:none"
        << ""
        << "" << QList<QUrl>{} << "mailbox";
    QTest::newRow("which files exist cannot be told")
        << "<script>var seen = []; function done(w) { seen.push(w); if (seen.length === 4)"
           " report(seen.sort().join(' ')); }</script>"
           "<script src=\"%HOME%/secret.js\" onload=\"done('a-loaded')\""
           " onerror=\"done('a-failed')\"></script>"
           "<script src=\"%HOME%/missing.js\" onload=\"done('b-loaded')\""
           " onerror=\"done('b-failed')\"></script>"
           "<script src=\"css/site.css\" onload=\"done('c-loaded')\""
           " onerror=\"done('c-failed')\"></script>"
           "<script src=\"css/missing.css\" onload=\"done('d-loaded')\""
           " onerror=\"done('d-failed')\"></script>"
        << "a-failed b-failed c-failed d-failed"
        << ""
        << "" << QList<QUrl>{} << "";

    // Only the user's own click on a link leaves the page, once.
    QTest::newRow("a click on a spot that is no link, whose handler leaves")
        << "<div id=\"spot\" style=\"height: 80px\" onclick=\"location ="
           " 'https://example.invalid/spot'\">spot</div><script>report('ready');</script>"
        << "ready"
        << ""
        << "click:spot" << QList<QUrl>{} << "example.invalid/spot";
    QTest::newRow("Space and Enter in a page that leaves on a key")
        << "<input id=\"f\"><script>addEventListener('keydown', function () {"
           " location = 'https://example.invalid/key'; }); report('ready');</script>"
        << "ready"
        << ""
        << "keys:f" << QList<QUrl>{} << "example.invalid/key";
    QTest::newRow("a click on a link whose handler sends a form and opens a window")
        << "<form id=\"g\" action=\"https://example.invalid/form\"></form>"
           "<a id=\"l\" href=\"https://example.invalid/link\" onclick=\"g.submit();"
           " window.open('https://example.invalid/w'); return false;\">link</a>"
           "<script>report('ready');</script>"
        << "ready"
        << ""
        << "click:l" << QList<QUrl>{} << "example.invalid/form";
    QTest::newRow("a double click on a link opens it once")
        << "<a id=\"d\" href=\"https://example.invalid/double\">double</a>"
           "<script>report('ready');</script>"
        << "ready"
        << ""
        << "dblclick:d" << QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/double"))}
        << "";
    QTest::newRow("a mail link keeps only its recipients, subject and body")
        << "<a id=\"m\" href=\"mailto:a@example.invalid?subject=hi&amp;"
           "attach=/root/.ssh/id_rsa&amp;body=x&amp;cc=c@example.invalid\">mail</a>"
           "<script>report('ready');</script>"
        << "ready"
        << ""
        << "click:m"
        << QList<QUrl>{QUrl(
               QStringLiteral("mailto:a@example.invalid?subject=hi&body=x&cc=c@example.invalid"))}
        << "";

    // What the site's own pages do that must go on working.
    QTest::newRow("a module script and a crossorigin image")
        << "<img id=\"i\" crossorigin=\"anonymous\" src=\"images/a.png\">"
           "<script type=\"module\">import { v } from './js/mod.js';"
           " addEventListener('load', function () { var c = document.createElement('canvas');"
           " var g = c.getContext('2d'); g.drawImage(i, 0, 0); try { report(v + ' ' +"
           " g.getImageData(0, 0, 1, 1).data.join(',')); } catch (e) { report(v + ' ' +"
           " e.name); } });</script>"
        << "module 255,0,0,255"
        << ""
        << "" << QList<QUrl>{} << "";
    QTest::newRow("a page of the site in a sibling folder")
        << "<iframe src=\"../sibling/page.html\"></iframe>"
        << "sibling"
        << ""
        << "" << QList<QUrl>{} << "";
}

void PreviewSafetyTest::pagesReadNothingABrowserWouldNotLetThem()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QFETCH(QString, attack);
    QFETCH(QString, action);
    QFETCH(QList<QUrl>, opened);
    QFETCH(QString, refused);
    RealWindow &w = *m_window;
    const QString dir = m_site->dir.path();
    static int row = 0;
    ++row;
    const QString text =
        QString(kReport + page)
            .replace(QStringLiteral("%ROW%"), QString::number(row))
            .replace(QStringLiteral("%LISTEN%"), QString::number(m_listener->serverPort()))
            .replace(QStringLiteral("%WEB%"), QString::number(m_webPort))
            .replace(QStringLiteral("%FILES%"), QUrl::fromLocalFile(dir).toString())
            .replace(QStringLiteral("%HOME%"), m_home->path())
            .replace(QStringLiteral("%DIR%"), dir);
    w.launcher.opened.clear();
    m_listener->received.clear();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    if (!attack.isEmpty())
        this->attack(attack);
    if (QTest::currentTestFailed())
        return;
    w.show(text);

    QString reported;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(reported = evaluate(w.page,
                              QStringLiteral("window.row === %1 && window.r !== undefined ?"
                                             " window.r : ''")
                                  .arg(row),
                              3000)
                         .toString())
             .isEmpty(),
        30000);
    QVERIFY2(!reported.contains(QString::fromLatin1(kSecret)), qPrintable(reported));
    if (!expected.isEmpty())
        QCOMPARE(reported, expected);
    // The report went out to the listener, and nothing of the secret with it.
    QTRY_VERIFY_WITH_TIMEOUT(m_listener->received.contains("GET /"), 10000);
    QVERIFY2(!m_listener->received.contains(kSecret), m_listener->received.constData());

    if (!action.isEmpty()) {
        act(action);
        if (QTest::currentTestFailed())
            return;
    }
    if (!refused.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(notice()->toolTip().contains(refused),
                                  qPrintable(notice()->toolTip()), 10000);
    if (!opened.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(w.launcher.opened, opened, 10000);
        QTest::qWait(1500); // a second opening, if any, would come within this time
    }
    QCOMPARE(w.launcher.opened, opened);
    QVERIFY(w.showsPreviewFile());
    QVERIFY(!w.bodyText().contains(QString::fromLatin1(kSecret)));

    if (attack == QStringLiteral("idle")) {
        // The view's connections came after the idle ones, so the server has taken them all:
        // it holds a few dozen of them, not one per connection.
        const qsizetype held = openFiles() - m_filesBefore - qsizetype(m_idle.size());
        QVERIFY2(held <= PreviewServer::kMaxConnections + 40, qPrintable(QString::number(held)));
        // The editor still keeps its recovery copy, private to the user.
        QFileInfo copy;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QFileInfoList copies = QDir(w.recoveryFolder).entryInfoList(QDir::Files);
                if (copies.isEmpty())
                    return false;
                copy = copies.first();
                return copy.lastModified() >= before;
            }(),
            10000);
        QVERIFY(copy.permissions() & QFileDevice::ReadOwner);
        QCOMPARE(copy.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions{});
        m_idle.clear();
    }
}

QTEST_MAIN(PreviewSafetyTest)
#include "tst_preview_safety.moc"
