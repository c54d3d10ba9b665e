#include "dsp/FeedbackBendInVectors.h"

#include <cstdint>

#include <immintrin.h>

#include "dsp/FeedbackSafety.h"

namespace oc {

namespace {

// The float exponential's table and constants: 2^(i/32) as double bits with
// the i/32 of each entry's exponent taken out (so that adding the whole
// part's bits shifted into the exponent field scales it), the polynomial for
// 2^(r/32) and the shift that rounds to a whole number of 32nds.
alignas(32) constexpr uint64_t kPowersOfTwo[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
constexpr double kThirtyTwoOverLn2 = 0x1.71547652b82fep+5;
constexpr double kShift = 0x1.8p+52;
constexpr double kC0 = 0x1.c6af84b912394p-20, kC1 = 0x1.ebfce50fac4f3p-13, kC2 = 0x1.62e42ff0c52d6p-6;

// Beyond this magnitude the one-value bend is 2 (it never falls as the
// magnitude grows, stays within [1, 2] and has reached 2 here), so larger
// magnitudes are bent as this one, and the exponential stays far from the
// range where it would underflow.
constexpr float kBentToTwo = 16.0f;

// e^x for four floats x (-2 (kBentToTwo - 1) <= x <= 0), each as the C
// library's float exponential gives it on this processor.
[[gnu::target("avx2,fma")]] inline __m128 ExpOfFour(__m128 x)
{
    const __m256d xd = _mm256_cvtps_pd(x);
    const __m256d scale = _mm256_set1_pd(kThirtyTwoOverLn2), shift = _mm256_set1_pd(kShift);
    const __m256d shifted = _mm256_fmadd_pd(scale, xd, shift);
    const __m256i k = _mm256_castpd_si256(shifted);
    const __m256d whole = _mm256_sub_pd(shifted, shift);
    const __m256d r = _mm256_fmsub_pd(scale, xd, whole);
    const __m256i entry = _mm256_i64gather_epi64(reinterpret_cast<const long long*>(kPowersOfTwo),
                                                 _mm256_and_si256(k, _mm256_set1_epi64x(31)), 8);
    const __m256d s = _mm256_castsi256_pd(_mm256_add_epi64(entry, _mm256_slli_epi64(k, 47)));
    const __m256d p = _mm256_fmadd_pd(_mm256_set1_pd(kC0), r, _mm256_set1_pd(kC1));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d q = _mm256_fmadd_pd(_mm256_set1_pd(kC2), r, _mm256_set1_pd(1.0));
    const __m256d y = _mm256_mul_pd(_mm256_fmadd_pd(p, r2, q), s);
    return _mm256_cvtpd_ps(y);
}

// BentAboveFullScale of four magnitudes (each at most kBentToTwo): the
// exponential as a float, then the quotient in double, rounded to float.
[[gnu::target("avx2,fma")]] inline __m128 BentOfFour(__m128 a)
{
    const __m128 x = _mm_mul_ps(_mm_set1_ps(-2.0f), _mm_sub_ps(a, _mm_set1_ps(1.0f)));
    const __m256d fall = _mm256_cvtps_pd(ExpOfFour(x));
    const __m256d one = _mm256_set1_pd(1.0);
    return _mm256_cvtpd_ps(_mm256_div_pd(_mm256_set1_pd(2.0), _mm256_add_pd(one, fall)));
}

// LimitFeedback of eight flushed values: kept within full scale, bent
// beyond it with their sign, dropped when not finite.
[[gnu::target("avx2,fma")]] inline __m256 LimitEight(__m256 v)
{
    const __m256i bits = _mm256_castps_si256(v);
    const __m256i magnitudeBits = _mm256_and_si256(bits, _mm256_set1_epi32(0x7FFFFFFF));
    const __m256i sign = _mm256_xor_si256(bits, magnitudeBits);
    const __m256i beyond = _mm256_cmpgt_epi32(magnitudeBits, _mm256_set1_epi32(0x3F800000));
    const __m256i finite = _mm256_cmpgt_epi32(_mm256_set1_epi32(0x7F800000), magnitudeBits);
    const __m256 a = _mm256_min_ps(_mm256_castsi256_ps(magnitudeBits), _mm256_set1_ps(kBentToTwo));
    const __m256 bent = _mm256_set_m128(BentOfFour(_mm256_extractf128_ps(a, 1)), BentOfFour(_mm256_castps256_ps128(a)));
    const __m256i signedBent = _mm256_and_si256(_mm256_or_si256(_mm256_castps_si256(bent), sign), finite);
    return _mm256_castsi256_ps(_mm256_blendv_epi8(bits, signedBent, beyond));
}

} // namespace

[[gnu::target("avx2,fma")]] void ExpInVectors(const float* x, float* e, int n)
{
    for (int i = 0; i + 4 <= n; i += 4)
        _mm_storeu_ps(e + i, ExpOfFour(_mm_loadu_ps(x + i)));
}

bool BendsInVectors()
{
    static const bool able = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return able;
}

[[gnu::target("avx2,fma")]] void BendFlushedRunInVectors(float* values, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 v = _mm256_loadu_ps(values + i);
        const __m256i magnitudeBits = _mm256_and_si256(_mm256_castps_si256(v), _mm256_set1_epi32(0x7FFFFFFF));
        const __m256i beyond = _mm256_cmpgt_epi32(magnitudeBits, _mm256_set1_epi32(0x3F800000));
        if (!_mm256_testz_si256(beyond, beyond))
            _mm256_storeu_ps(values + i, LimitEight(v));
    }
    for (; i < n; ++i)
        if (BeyondFullScaleBit(values[i]))
            values[i] = LimitFeedback(values[i]);
}

} // namespace oc
