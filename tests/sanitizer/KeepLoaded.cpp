// Preloaded into every process of the sanitizer suite: a library the system
// loads at run time (the GL driver behind the window) stays mapped until the
// process ends. Unmapped, its memory would be counted as leaked with no name
// to it; mapped, the leak check sees what it still holds and can name the
// library in a report or a suppression.
extern "C" int dlclose(void*) { return 0; }
