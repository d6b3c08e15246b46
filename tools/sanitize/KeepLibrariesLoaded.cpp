// Linked only into sanitizer builds. SDL and Mesa load the display, GL and D-Bus libraries
// with dlopen and unload them again at shutdown, before LeakSanitizer looks: a leak inside one
// of them is then reported from "<unknown module>" and no suppression by library name can
// match it. Keeping every library loaded lets tools/lsan.supp name the system libraries whose
// own leaks are silenced, and nothing else.
extern "C" int dlclose(void*) { return 0; }
