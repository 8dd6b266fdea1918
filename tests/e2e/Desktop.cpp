/*
 * Runs a private X desktop for end-to-end tests. Xvfb provides a display it picks itself, openbox
 * manages windows on it, and the program under test runs with its own home, runtime and bin
 * folders. The calls must come in order: startDisplay, then startWindowManager, then startProgram
 * or launchProgram, because each later step uses the display name and the XCB connection set by
 * the first. Finding windows, typing, clicking and screenshots go through run, which starts a
 * helper process on the same display. Geometry, visibility, size hints, pixels, close requests and
 * pings use the held XCB connection. The start steps store their failure reason through fail.
 */
#include "Desktop.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xproto.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Each of the two waits in startProgram has this limit, so a start can take up to twice this long.
constexpr int kStartTimeoutMs = 60000; // the first WebEngine start on a busy machine is slow

// done is always called at least once, even with a zero timeout, and is then retried every 50 ms.
// The loop blocks the calling thread, so no Qt events are handled while it waits. The result is
// true only when done returned true before the deadline.
bool poll(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// XCB replies are allocated with malloc, so this frees them with std::free. A failed request gives
// a null reply, which stays empty.
template <typename T> using XReply = std::unique_ptr<T, decltype(&std::free)>;

// With only_if_exists set to 0, the server creates the atom if it is missing. Each call is a full
// round trip to the server.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Sends SIGTERM and waits 5 s. If the process is still running, kills it and waits 5 more seconds.
// A process that never started or has already ended is left alone.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

Desktop::Desktop() = default;

// Stops the clients before the display server they run on: first the program, then openbox, then
// this connection, and Xvfb last.
Desktop::~Desktop()
{
    stop(m_program);
    stop(m_wm);
    if (m_xcb)
        xcb_disconnect(m_xcb);
    stop(m_xvfb);
}

// Keeps only the latest reason. Returning false lets callers write return fail(...).
bool Desktop::fail(const QString &why)
{
    m_error = why;
    return false;
}

bool Desktop::startDisplay()
{
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // Xvfb picks a free display itself and writes its number to the given descriptor.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(10000))
        return fail(QStringLiteral("Xvfb does not start: ") + m_xvfb.errorString());
    QByteArray number;
    // Reads Xvfb's output until it contains a whole line or Xvfb exits, for up to 20 s. The result
    // of poll is ignored because an empty number afterwards catches both a timeout and an early
    // exit.
    poll(
        [&] {
            m_xvfb.waitForReadyRead(100);
            number += m_xvfb.readAllStandardOutput();
            return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
        },
        20000);
    number = number.trimmed();
    if (number.isEmpty())
        return fail(QStringLiteral("Xvfb gave no display number"));
    // For example, the output "99\n" is trimmed and becomes the display ":99".
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    // xcb_connect returns a connection object even when it fails, so the error flag has to be
    // checked. The destructor disconnects whenever m_xcb is set.
    m_xcb = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_xcb))
        return fail(QStringLiteral("cannot connect to ") + m_display);
    return true;
}

bool Desktop::startWindowManager()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Gives openbox the same home folder the program gets. The folder is created before the
    // process starts.
    env.insert(QStringLiteral("HOME"), homePath());
    QDir().mkpath(homePath());
    m_wm.setProcessEnvironment(env);
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_wm.waitForStarted(10000))
        return fail(QStringLiteral("openbox does not start: ") + m_wm.errorString());
    // A window manager announces itself on the root window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_xcb)).data->root;
    const xcb_atom_t check = atom(m_xcb, "_NET_SUPPORTING_WM_CHECK");
    const bool up = poll(
        [&] {
            XReply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(
                    m_xcb, xcb_get_property(m_xcb, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr),
                &std::free);
            return reply && xcb_get_property_value_length(reply.get()) > 0;
        },
        20000);
    // Returns true when openbox is up. Otherwise it records the reason and returns false.
    return up || fail(QStringLiteral("openbox did not take the display"));
}

bool Desktop::startProgram(const QStringList &arguments, const QString &program)
{
    if (!launchProgram(arguments, program))
        return false;
    // launchProgram passes this path to the program as LARKSPIRE_READY_FILE. The wait below ends
    // as soon as the file exists.
    const QString ready = m_dir.path() + QStringLiteral("/ready");
    const std::optional<XWindow> main =
        waitForWindow(QStringLiteral("^Larkspire$"), {}, kStartTimeoutMs);
    if (!main)
        return fail(QStringLiteral("no main window"));
    m_main = *main;
    if (!poll([&] { return QFile::exists(ready); }, kStartTimeoutMs))
        return fail(QStringLiteral("the preview never finished loading"));
    // A message box the start put up bears the program's name too: the main window is the
    // largest.
    for (const XWindow window : windows(QStringLiteral("^Larkspire$"))) {
        const QRect g = geometry(window);
        if (g.width() * g.height() > geometry(m_main).width() * geometry(m_main).height())
            m_main = window;
    }
    return true;
}

bool Desktop::launchProgram(const QStringList &arguments, const QString &program)
{
    // The XDG base directory rules require the runtime folder to be accessible only by its owner,
    // hence the permissions set below.
    const QString runtimeDir = m_dir.path() + QStringLiteral("/run");
    const QString ready = m_dir.path() + QStringLiteral("/ready");
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(homePath());
    QDir().mkpath(binPath());
    QFile::remove(ready); // from a start before this one

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes settings that would lead the program to another display or to the user's own config,
    // cache, data and state folders. Without them, those folders fall back to defaults under the
    // test home.
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), homePath());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("LARKSPIRE_READY_FILE"), ready);
    // Programs placed in binPath are found before the system's copies.
    env.insert(QStringLiteral("PATH"),
               binPath() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    m_program.setProcessEnvironment(env);
    // stdout and stderr both go to logPath. Each launch truncates the log.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(logPath());
    m_program.start(program, arguments);
    if (!m_program.waitForStarted(10000))
        return fail(QStringLiteral("the program does not start: ") + m_program.errorString());
    return true;
}

// Runs a helper on the test display for up to 20 s. ok is true only for a normal exit with code 0.
// Standard output is returned either way; stderr is not returned.
QString Desktop::run(const QString &program, const QStringList &args, bool *ok) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    const bool finished = p.waitForFinished(20000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<XWindow> Desktop::windows(const QString &titlePattern) const
{
    // Returns no windows once the program has exited, without running xdotool.
    if (m_program.state() != QProcess::Running)
        return {};
    // --all makes xdotool match only windows that meet every condition: visible, owned by the
    // program's process, and with a title matching the pattern. Each output line is a decimal
    // window id.
    const QString out =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(m_program.processId()),
             QStringLiteral("--name"), titlePattern});
    QList<XWindow> found;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        found.append(line.trimmed().toUInt());
    return found;
}

// Passing the windows already known in except lets a caller wait for one that has newly appeared.
// Returns nullopt when the timeout passes first.
std::optional<XWindow> Desktop::waitForWindow(const QString &titlePattern,
                                              const QList<XWindow> &except, int timeoutMs) const
{
    std::optional<XWindow> found;
    poll(
        [&] {
            for (XWindow w : windows(titlePattern)) {
                if (!except.contains(w)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// A destroyed window gives no reply, which counts as gone. So does an unmapped window.
bool Desktop::waitUntilGone(XWindow window, int timeoutMs) const
{
    return poll([&] { return !isViewable(window); }, timeoutMs);
}

// If xdotool fails, its empty output parses as 0, which never equals a real window.
bool Desktop::waitForFocus(XWindow window, int timeoutMs) const
{
    return poll(
        [&] {
            return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")})
                       .trimmed()
                       .toUInt() == window;
        },
        timeoutMs);
}

bool Desktop::isViewable(XWindow window) const
{
    XReply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(m_xcb, xcb_get_window_attributes(m_xcb, window), nullptr),
        &std::free);
    // Viewable means the window and all of its ancestors are mapped.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect Desktop::geometry(XWindow window) const
{
    XReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(m_xcb, xcb_get_geometry(m_xcb, window), nullptr), &std::free);
    // The position is relative to the parent window. With openbox, the parent is usually the frame
    // around the window. An error gives an empty rectangle.
    return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
}

// The names are xdotool key names, for example {"ctrl+s"}. They go to the focused window. Success
// reflects only xdotool's exit code.
bool Desktop::keys(const QStringList &names) const
{
    bool ok = false;
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + names, &ok);
    return ok;
}

bool Desktop::type(const QString &text) const
{
    bool ok = false;
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), text}, &ok);
    return ok;
}

// With --window, the point is relative to the window's origin. Button 1 is then pressed and
// released there.
bool Desktop::click(XWindow window, QPoint at) const
{
    bool ok = false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
         QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
         QStringLiteral("1")},
        &ok);
    return ok;
}

bool Desktop::wheel(XWindow window, QPoint at, int clicks) const
{
    bool ok = false;
    // X reports the wheel turning down as button 5. For example, clicks = 3 sends three button-5
    // clicks, 10 ms apart.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
         QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
         QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"),
         QStringLiteral("10"), QStringLiteral("5")},
        &ok);
    return ok;
}

// Sends the same WM_DELETE_WINDOW request a close button would. The program may still ask
// questions or refuse to close. A true result only means the request was flushed.
bool Desktop::requestClose(XWindow window) const
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(m_xcb, "WM_PROTOCOLS");
    message.data.data32[0] = atom(m_xcb, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_xcb, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    return xcb_flush(m_xcb) > 0;
}

std::optional<quint32> Desktop::normalHintsFlags(XWindow window) const
{
    // WM_NORMAL_HINTS holds 18 32-bit fields, and the flags come first. The length is in bytes, so
    // at least 4 bytes are needed. nullopt means the window set no hints.
    XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_xcb,
                               xcb_get_property(m_xcb, 0, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
}

// Returns nothing when no editor has written temp.html yet or the newest file cannot be opened.
// When modification times tie, the first folder listed wins.
std::optional<QByteArray> Desktop::preview() const
{
    // Each editor keeps its preview file in a folder of its own; the editor started last
    // wrote its file last.
    const QDir root(m_dir.path() + QStringLiteral("/run/larkspire"));
    QString newest;
    QDateTime newestTime;
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QFileInfo info(root.filePath(folder + QStringLiteral("/temp.html")));
        if (info.exists() && (newest.isEmpty() || info.lastModified() > newestTime)) {
            newest = info.filePath();
            newestTime = info.lastModified();
        }
    }
    QFile f(newest);
    if (newest.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Takes the whole root window with all planes and counts pixels whose colour equals rgb, given as
// 0xRRGGBB. Returns -1 when there is no connection, the request fails, or the depth is not 24. A
// 1280x1024 screen yields 1310720 pixels to count.
qint64 Desktop::pixelsOfColour(quint32 rgb) const
{
    if (!m_xcb)
        return -1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_xcb)).data;
    xcb_get_image_reply_t *image =
        xcb_get_image_reply(m_xcb,
                            xcb_get_image(m_xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          screen->width_in_pixels, screen->height_in_pixels, ~0u),
                            nullptr);
    if (!image)
        return -1;
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> owner(image, &std::free);
    // 24-bit colour comes as 32-bit pixels, blue first.
    if (image->depth != 24)
        return -1;
    const auto *pixels = reinterpret_cast<const quint32 *>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    qint64 found = 0;
    for (int i = 0; i < count; ++i)
        found += (pixels[i] & 0xffffff) == rgb;
    return found;
}

bool Desktop::screenshot(const QString &path) const
{
    bool ok = false;
    // Uses ImageMagick's import on the root window. The file format follows the extension of path.
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, &ok);
    return ok;
}

QString Desktop::logPath() const
{
    return m_dir.path() + QStringLiteral("/program.log");
}

// Estimates how long the program takes to handle a key. It fakes a key press and release through
// XTEST, then sends a _NET_WM_PING to window. The result is the time in milliseconds until the
// program's answer with this stamp arrives, for example 1500000 ns gives 1.5. It returns -1 after
// 10 s.
double Desktop::keyAndWait(XWindow window, quint8 keycode) const
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_xcb)).data->root;
    // Selected only once per Desktop. Other structure events on the root window also arrive here
    // and are skipped by the filter below.
    if (!m_listening) {
        // The answer goes to the root window, to those who listen for its own changes.
        const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_xcb, root, XCB_CW_EVENT_MASK, &mask);
        m_listening = true;
    }
    const xcb_atom_t protocols = atom(m_xcb, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(m_xcb, "_NET_WM_PING");
    // The counter is shared by all Desktop objects. A new stamp for each call keeps a late answer
    // to an earlier ping from ending this wait.
    static quint32 serial = 1;
    const quint32 stamp = ++serial;

    QElapsedTimer clock;
    clock.start();
    // Faked keys go to whichever window has the focus, not necessarily window.
    xcb_test_fake_input(m_xcb, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(m_xcb, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    // As EWMH asks, the third item names the window being pinged.
    message.data.data32[2] = window;
    xcb_send_event(m_xcb, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(m_xcb);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_xcb),
                                                                         &std::free);
        if (!event) {
            QThread::usleep(20);
            continue;
        }
        // The high bit marks events delivered through SendEvent. Masking it off lets the echoed
        // ping match.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *answer = reinterpret_cast<xcb_client_message_event_t *>(event.get());
        if (answer->type == protocols && answer->data.data32[0] == ping &&
            answer->data.data32[1] == stamp)
            return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}
