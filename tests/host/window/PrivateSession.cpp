// The window unit tests run SDL inside the test program. Before any test,
// the program leaves the user's desktop: no display but those a test names
// itself, and no session bus (SDL's screen-saver and input-method calls).
#include <cstdlib>

namespace {

const bool kPrivateSession = [] {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/boomerang-test-bus", 1);
  return true;
}();

}  // namespace
