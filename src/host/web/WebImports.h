// The page's script functions that the web host calls (library.js). The
// ones marked "waits" yield to the browser and are listed in the link's
// ASYNCIFY_IMPORTS, so that the program's stack is kept while the page runs.
#pragma once

#include <cstdint>

// A key string is one byte, or a zero byte and a scan code.
inline constexpr int kWebKeyBytes = 2;

extern "C" {
// Copies the next buffered key into `key` and returns its length; 0 when the
// buffer is empty. Never waits.
int web_poll_key(char* key);
// Waits: returns the next key, yielding to the browser until one is typed.
int web_wait_key(char* key);
// Shows a picture of `width` x 200 RGBA pixels; `off` is its other blink
// phase, or null. Only rows `top` up to `bottom` of `on` differ from the
// last picture of the same size (none when they are equal); with `off`, or
// a picture of another size, they are all of them. Waits for the next
// animation frame when `paced` is set, unless the page draws plots at once.
void web_present(const std::uint8_t* on, const std::uint8_t* off, int width, int height, int top, int bottom,
                 int paced);
void web_beep();
// The readout changed; `now` when the page is to show it at once (a
// flight's launch and end, the menu's values), otherwise at its own pace. The page
// takes it as JSON from web_readout_json when it shows it.
void web_readout(int now);
// The launch values of the page's address ("velocity=28.5&aim=20"): copies
// at most `size` bytes of it into `text` and returns its whole length.
int web_link_values(char* text, int size);
// Shows a one-line notice about the address beside the screen.
void web_link_notice(const char* text);
// The link of the launch values on the menu now ("velocity=32&aim=15&...").
void web_menu_link(const char* link);
// What the program waits for from now on: InputContext as a number.
void web_input_context(int context);
// Waits: shows how to start again until a key is typed.
void web_program_ended(int kind, const char* report);
}
