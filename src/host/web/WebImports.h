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
// phase, or null. Waits for the next animation frame when `paced` is set.
void web_present(const std::uint8_t* on, const std::uint8_t* off, int width, int height, int paced);
void web_beep();
// Hands the page the readout of a flight as JSON, {"lines":[...],
// "verdict":"..." or null,"finished":true or false}: the page gets it as the
// detail of a "boomerang-readout" event on its window.
void web_readout(const char* json);
// Waits: shows how to start again until a key is typed.
void web_program_ended(int kind, const char* report);
}
