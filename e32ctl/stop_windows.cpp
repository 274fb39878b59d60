// Stopping e32ctl on Windows: the console's Ctrl+C, Ctrl+Break and its closing, and the end of
// the session. A process that has user32 loaded, as Qt has it, gets no console event at logoff
// or shutdown: a hidden window of its own, on a thread of its own, hears of those instead.
#include <windows.h>

#include <atomic>

#include "e32ctl/stop.hpp"

namespace e32::cli {
namespace {

// Windows ends the process once the handler of a closing console, or the window told that the
// session ends, returns, or some seconds after: this long is given to the ports to reach a safe
// point and release their lines.
constexpr DWORD CLOSE_GRACE_MS = 4000;
// How long the exit waits for the session's window to be made and its thread to end: a thread
// cut off inside user32 could leave a lock held that the exit itself then waits on.
constexpr DWORD WATCH_END_MS = 1000;

std::atomic<bool> session_ending{false};
std::atomic<bool> held_for_the_end{false};  // a handler waits out the grace

void stop_for_the_end(bool of_session) {
  if (of_session) session_ending = true;
  held_for_the_end = true;
  note_stop(StopCause::hang_up);
  // main's return ends the process, and this wait with it.
  ::Sleep(CLOSE_GRACE_MS);
}

BOOL WINAPI on_console_event(DWORD event) {
  // A second one ends the process at once, by the system's own handler, as on Linux; but the
  // console that closes as the session ends is no second request.
  if (stop_requested() && !session_ending) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
      note_stop(StopCause::interrupt);
      return TRUE;
    case CTRL_BREAK_EVENT:
      note_stop(StopCause::terminate);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      stop_for_the_end(false);
      return TRUE;
    case CTRL_LOGOFF_EVENT:  // only where user32 is not loaded; else the window's messages
    case CTRL_SHUTDOWN_EVENT:
      stop_for_the_end(true);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK on_session_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // Never in the session's way: the ports stop at a safe point once it does end, and a
      // session that another program keeps goes on with the command untouched.
      return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE) stop_for_the_end(true);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

// A top-level window that is never shown, on a thread of its own with its message loop: a
// message-only window hears nothing of the session. Ended before the process ends.
class SessionWatch {
 public:
  SessionWatch() : thread_(::CreateThread(nullptr, 0, &run, this, 0, &thread_id_)) {}
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;
  ~SessionWatch() {
    // Held in the session's end, the thread holds nothing else: the process ends over it, with
    // main's status.
    if (thread_ == nullptr || held_for_the_end) return;
    if (::WaitForSingleObject(ready_, WATCH_END_MS) == WAIT_OBJECT_0)
      ::PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread_, WATCH_END_MS);
    ::CloseHandle(thread_);
    ::CloseHandle(ready_);
  }

 private:
  static DWORD WINAPI run(void* self) {
    auto* watch = static_cast<SessionWatch*>(self);
    WNDCLASSW kind{};
    kind.lpfnWndProc = &on_session_message;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.lpszClassName = L"e32ctl session watch";
    const bool made = ::RegisterClassW(&kind) != 0 &&
                      ::CreateWindowExW(0, kind.lpszClassName, L"e32ctl", WS_OVERLAPPED, 0, 0, 0, 0,
                                        nullptr, nullptr, kind.hInstance, nullptr) != nullptr;
    ::SetEvent(watch->ready_);  // the thread has its message queue now, or is about to end
    if (!made) return 1;
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
  }

  HANDLE ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD thread_id_ = 0;
  HANDLE thread_;
};

}  // namespace

void install_stop_handlers() {
  ::SetConsoleCtrlHandler(&on_console_event, TRUE);
  // Without it a logoff or a shutdown still ends e32ctl, only not at a safe point.
  static SessionWatch watch;
}

std::string stop_cause_name(StopCause cause) {
  switch (cause) {
    case StopCause::interrupt:
      return "Ctrl+C";
    case StopCause::terminate:
      return "Ctrl+Break";
    case StopCause::hang_up:
      return session_ending ? "the session ending" : "the console closing";
    case StopCause::none:
      break;
  }
  return "";
}

}  // namespace e32::cli
