// Test module built as distwriter7.so without the DISTWRITER7 entry.
extern "C" __attribute__((visibility("default"))) void SOMETHINGELSE() {}
