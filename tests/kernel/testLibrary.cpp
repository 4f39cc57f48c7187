// A small library that the loader tests load by path and by bare name.
extern "C" __attribute__((visibility("default"))) int kernelTestAnswer() { return 42; }
