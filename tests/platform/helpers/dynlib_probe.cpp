// A tiny shared library the dynamic-library tests open.
extern "C" int platform_probe_answer(int x) { return x * 2 + 1; }
