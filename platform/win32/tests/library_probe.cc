// The probe library of the library search test: it exists only to be found, or not, by name.
extern "C" __declspec(dllexport) int BrontelProbe() { return 1; }
