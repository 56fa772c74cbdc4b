// The window tests load Mesa's GL driver, whose threads (and their thread-local storage) are
// still there when the process exits. LeakSanitizer's walk of the threads at exit then crashes
// now and then ("Tracer caught signal 11"), after every test of the process has passed, and the
// case is counted as failed. So this suite does not look for leaks: AddressSanitizer still
// catches memory errors here, and every other suite still checks for leaks.

extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
