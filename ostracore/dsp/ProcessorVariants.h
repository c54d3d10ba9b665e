#pragma once
// Marks a function to be built for AVX2 as well as for any x86-64
// processor; the build that suits the processor is chosen once, when the
// library loads. Every variant makes the same sums, so every processor
// gets the same samples.
//
// ThreadSanitizer builds keep the plain build only: the choosing runs while
// the loader relocates the program, before the sanitizer's runtime has
// started, and its instrumented code crashes there.
#if defined(__SANITIZE_THREAD__)
#define OC_PROCESSOR_VARIANTS
#else
#define OC_PROCESSOR_VARIANTS __attribute__((target_clones("avx2", "default")))
#endif
