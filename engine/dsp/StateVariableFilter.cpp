#include "engine/dsp/StateVariableFilter.h"
#include "engine/vector/VectorOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// The side-by-side recursion is built once per processor family; the widest is chosen at the
// first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/StateVariableFilter.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#ifndef PEXIS_STATE_VARIABLE_LANES_ROWS
#define PEXIS_STATE_VARIABLE_LANES_ROWS
namespace StateVariableLanes
{
// The rows of the lanes' record: the coefficients of Lane, then its two states, each row
// `maximumSideBySide` doubles, one per lane.
enum Row : std::size_t { a11, a12, a21, a22, b1, b2, c1, c2, c0, s1, s2, rowCount };
constexpr std::size_t stride = StateVariableFilter::maximumSideBySide;
} // namespace StateVariableLanes
#endif

HWY_BEFORE_NAMESPACE();
namespace StateVariableLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// K vectors of lanes from lane `first` on, frame by frame: Lane::step's operations in its order.
template <std::size_t K, class D>
HWY_INLINE void runGroup (D d, double* rows, std::size_t first, std::size_t width, float* frames, std::size_t n)
{
    const hn::Rebind<float, D> df;
    const std::size_t lanes = hn::Lanes (d);
    using V = hn::Vec<D>;
    V m11[K], m12[K], m21[K], m22[K], in1[K], in2[K], out1[K], out2[K], out0[K], st1[K], st2[K];
    for (std::size_t k = 0; k < K; ++k)
    {
        const std::size_t o = first + k * lanes;
        m11[k] = hn::LoadU (d, rows + a11 * stride + o);
        m12[k] = hn::LoadU (d, rows + a12 * stride + o);
        m21[k] = hn::LoadU (d, rows + a21 * stride + o);
        m22[k] = hn::LoadU (d, rows + a22 * stride + o);
        in1[k] = hn::LoadU (d, rows + b1 * stride + o);
        in2[k] = hn::LoadU (d, rows + b2 * stride + o);
        out1[k] = hn::LoadU (d, rows + c1 * stride + o);
        out2[k] = hn::LoadU (d, rows + c2 * stride + o);
        out0[k] = hn::LoadU (d, rows + c0 * stride + o);
        st1[k] = hn::LoadU (d, rows + s1 * stride + o);
        st2[k] = hn::LoadU (d, rows + s2 * stride + o);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        float* frame = frames + i * width + first;
        for (std::size_t k = 0; k < K; ++k)
        {
            const V x = hn::PromoteTo (d, hn::LoadU (df, frame + k * lanes));
            const V y = hn::Add (hn::Add (hn::Mul (out1[k], st1[k]), hn::Mul (out2[k], st2[k])), hn::Mul (out0[k], x));
            const V n1 = hn::Add (hn::Add (hn::Mul (in1[k], x), hn::Mul (m12[k], st2[k])), hn::Mul (m11[k], st1[k]));
            const V n2 = hn::Add (hn::Add (hn::Mul (in2[k], x), hn::Mul (m21[k], st1[k])), hn::Mul (m22[k], st2[k]));
            st1[k] = n1;
            st2[k] = n2;
            hn::StoreU (hn::DemoteTo (df, y), df, frame + k * lanes);
        }
    }
    for (std::size_t k = 0; k < K; ++k)
    {
        hn::StoreU (st1[k], d, rows + s1 * stride + first + k * lanes);
        hn::StoreU (st2[k], d, rows + s2 * stride + first + k * lanes);
    }
}
#endif

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// Every lane, up to four vectors of D at a time: enough independent recursions to hide one
// step's latency.
template <class D>
HWY_INLINE void runGroups (D d, double* rows, std::size_t width, float* frames, std::size_t n)
{
    const std::size_t lanes = hn::Lanes (d);
    for (std::size_t first = 0; first < width;)
    {
        const std::size_t vectors = std::min<std::size_t> ((width - first) / lanes, 4);
        switch (vectors)
        {
            case 1: runGroup<1> (d, rows, first, width, frames, n); break;
            case 2: runGroup<2> (d, rows, first, width, frames, n); break;
            case 3: runGroup<3> (d, rows, first, width, frames, n); break;
            default: runGroup<4> (d, rows, first, width, frames, n); break;
        }
        first += vectors * lanes;
    }
}
#endif

// n frames of `width` lanes each (a multiple of 4), in place; the states move on in `rows`.
void runLanes (double* rows, std::size_t width, float* frames, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    // The widest vectors where the lanes fill them, else vectors of four (twelve voices on a
    // processor with eight doubles to a vector: three of four rather than two of eight).
    const hn::ScalableTag<double> d;
    if (width % hn::Lanes (d) == 0)
        runGroups (d, rows, width, frames, n);
    else
        runGroups (hn::CappedTag<double, 4>(), rows, width, frames, n);
#else
    // The plain build: one lane after the other, the same operations.
    for (std::size_t v = 0; v < width; ++v)
    {
        StateVariableFilter::Lane lane;
        lane.a11 = rows[a11 * stride + v];
        lane.a12 = rows[a12 * stride + v];
        lane.a21 = rows[a21 * stride + v];
        lane.a22 = rows[a22 * stride + v];
        lane.b1 = rows[b1 * stride + v];
        lane.b2 = rows[b2 * stride + v];
        lane.c1 = rows[c1 * stride + v];
        lane.c2 = rows[c2 * stride + v];
        lane.c0 = rows[c0 * stride + v];
        lane.s1 = rows[s1 * stride + v];
        lane.s2 = rows[s2 * stride + v];
        for (std::size_t i = 0; i < n; ++i)
            frames[i * width + v] = lane.step (frames[i * width + v]);
        rows[s1 * stride + v] = lane.s1;
        rows[s2 * stride + v] = lane.s2;
    }
#endif
}
} // namespace StateVariableLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace StateVariableLanes
{
HWY_EXPORT (runLanes);
} // namespace StateVariableLanes

namespace
{
constexpr double pi = 3.141592653589793;

float limitDecibels (float db) noexcept
{
    if (std::isnan (db))
        return 0.0f;
    return std::clamp (db, -BiquadLimits::maximumDecibels, BiquadLimits::maximumDecibels);
}
} // namespace

StateVariableFilter::StateVariableFilter (std::int32_t filterType)
    : type (filterType)
{
}

void StateVariableFilter::prepare (int channelsToUse, double newSampleRate)
{
    ProcessBlock::prepare (channelsToUse, newSampleRate);
    channels.assign ((std::size_t) std::max (channelsToUse, 0), Channel {});
}

void StateVariableFilter::reset()
{
    for (auto& c : channels)
    {
        c.lane.s1 = c.lane.s2 = 0.0;
        c.valid = false;
    }
}

StateVariableFilter::Channel* StateVariableFilter::channelState (std::size_t channel) noexcept
{
    return channel < channels.size() && channel < (std::size_t) std::max (channelCount, 0) ? &channels[channel]
                                                                                         : nullptr;
}

std::size_t StateVariableFilter::runLength (std::size_t t, std::size_t frames, std::uint64_t gridPosition) const noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    const auto toGrid = (std::size_t) (step - (gridPosition + t) % step);
    return std::min (toGrid, frames - t);
}

void StateVariableFilter::beginRun (Channel& c, std::size_t t, const BiquadFilterParameters& p,
                                    std::uint64_t gridPosition) noexcept
{
    const auto step = (std::uint64_t) std::max<std::size_t> (subBlockLength, 1);
    if (c.valid && (gridPosition + t) % step != 0)
        return; // between grid points: the last point's coefficients hold

    const float cutoff = p.hasCutoffBuffer && p.cutoffBuffer != nullptr ? p.cutoffBuffer[t] : p.cutoff;
    const float resonance = p.hasResonanceBuffer && p.resonanceBuffer != nullptr ? p.resonanceBuffer[t] : p.resonance;

    // Bitwise, so that a NaN control value does not force a recompute at every grid point.
    const bool resonanceChanged = ! c.valid || std::memcmp (&resonance, &c.lastResonance, sizeof (float)) != 0;
    if (! resonanceChanged && type == c.lastType && std::memcmp (&cutoff, &c.lastCutoff, sizeof (float)) == 0)
        return;

    if (resonanceChanged)
        c.k = 1.0 / (double) (float) std::pow (10.0, (double) limitDecibels (resonance) * 0.05);

    // The biquad's limits and prewarping, so that a held filter answers exactly as it would.
    const auto fs = (float) sampleRate;
    const float lowest = BiquadLimits::minimumFrequencyFraction * fs;
    const float highest = BiquadLimits::maximumFrequencyFraction * fs;
    float f = cutoff;
    if (! (f > lowest)) // NaN lands here
        f = lowest;
    f = std::min (f, highest);
    const double g = std::tan ((float) ((double) f * pi / (double) fs));
    const double k = c.k;

    // band = d s1 − d g s2 + d g x and low = d g s1 + (1 − d g²) s2 + d g² x, the states' update
    // 2 band − s1 and 2 low − s2; the output x, band and low mixed by type.
    const double d = 1.0 / (1.0 + g * (g + k));
    const double dg = d * g, dgg = dg * g;
    double m0 = 0.0, m1 = 0.0, m2 = 1.0;
    switch (type)
    {
        case BiquadType::highPass: m0 = 1.0; m1 = -k; m2 = -1.0; break;
        case BiquadType::bandPass: m0 = 0.0; m1 = k; m2 = 0.0; break;
        case BiquadType::notch: m0 = 1.0; m1 = -k; m2 = 0.0; break;
        default: break;
    }
    auto& lane = c.lane;
    lane.a11 = 2.0 * d - 1.0;
    lane.a12 = -2.0 * dg;
    lane.a21 = 2.0 * dg;
    lane.a22 = 1.0 - 2.0 * dgg;
    lane.b1 = 2.0 * dg;
    lane.b2 = 2.0 * dgg;
    lane.c1 = m1 * d + m2 * dg;
    lane.c2 = -m1 * dg + m2 * (1.0 - dgg);
    lane.c0 = m0 + m1 * dg + m2 * dgg;

    c.lastCutoff = cutoff;
    c.lastResonance = resonance;
    c.lastType = type;
    c.valid = true;
}

void StateVariableFilter::process (float* data, std::size_t frames, std::size_t channel,
                                   const BiquadFilterParameters& p, std::uint64_t gridPosition) noexcept
{
    Channel* c = channelState (channel);
    if (c == nullptr)
        return;
    for (std::size_t t = 0; t < frames;)
    {
        const auto n = runLength (t, frames, gridPosition);
        beginRun (*c, t, p, gridPosition);
        c->lane.run (data + t, n);
        c->lane.afterRun();
        t += n;
    }
}

void StateVariableFilter::Lane::run (float* data, std::size_t n) noexcept
{
    Lane l = *this;
    for (std::size_t i = 0; i < n; ++i)
        data[i] = l.step (data[i]);
    s1 = l.s1;
    s2 = l.s2;
}

void StateVariableFilter::Lane::runSideBySide (Lane& a, float* dataA, Lane& b, float* dataB, std::size_t n) noexcept
{
    Lane la = a, lb = b;
    for (std::size_t i = 0; i < n; ++i)
    {
        dataA[i] = la.step (dataA[i]);
        dataB[i] = lb.step (dataB[i]);
    }
    a.s1 = la.s1;
    a.s2 = la.s2;
    b.s1 = lb.s1;
    b.s2 = lb.s2;
}

void StateVariableFilter::Lane::afterRun() noexcept
{
    if (! (std::isfinite (s1) && std::isfinite (s2)))
        s1 = s2 = 0.0;
}

bool StateVariableFilter::channelsMatch (std::size_t first, std::size_t second) const noexcept
{
    if (first >= channels.size() || second >= channels.size())
        return false;
    const auto& a = channels[first];
    const auto& b = channels[second];
    if (a.valid != b.valid)
        return false;
    // Bitwise, so that a memory holding NaN, or −0 against +0, never counts as the same.
    return std::memcmp (&a.lane, &b.lane, sizeof (Lane)) == 0 && std::memcmp (&a.lastCutoff, &b.lastCutoff, sizeof (float)) == 0
           && std::memcmp (&a.lastResonance, &b.lastResonance, sizeof (float)) == 0 && a.lastType == b.lastType;
}

void StateVariableFilter::copyChannel (std::size_t from, std::size_t to) noexcept
{
    if (from < channels.size() && to < channels.size())
        channels[to] = channels[from];
}

double StateVariableFilter::getMemory (std::size_t channel, int which) const noexcept
{
    if (channel >= channels.size())
        return 0.0;
    return which == 0 ? channels[channel].lane.s1 : channels[channel].lane.s2;
}

void StateVariableFilter::saturate (float* data, std::size_t offset, std::size_t frames, const Saturation& saturation) noexcept
{
    namespace Vec = VornakDSP::Vec;
    if (saturation.gain == nullptr)
        return;
    if (! saturation.held)
        Vec::mul (data, saturation.gain + offset, data, frames);
    else if (saturation.gain[0] != 1.0f) // a held gain of 1 leaves the data as it is
        Vec::mulC (data, saturation.gain[0], data, frames);
    Vec::tanh (data, data, frames);
}

void StateVariableFilter::processSideBySide (const SideBySideJob* jobs, std::size_t count, std::size_t frames) noexcept
{
    using namespace StateVariableLanes;
    if (count > maximumSideBySide)
    {
        processSideBySide (jobs, maximumSideBySide, frames);
        processSideBySide (jobs + maximumSideBySide, count - maximumSideBySide, frames);
        return;
    }

    const auto alone = [frames] (const SideBySideJob& job) {
        for (const auto& stage : job.stages)
        {
            if (stage.filter == nullptr)
                break;
            saturate (job.data, 0, frames, stage.before);
            stage.filter->process (job.data, frames, job.channel, *stage.parameters, job.gridPosition);
        }
    };
    if (count == 0 || jobs[0].stages[0].filter == nullptr)
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return;
    }

    // The chains shaped as the first one is share the lanes; the rest run alone.
    const SideBySideJob& model = jobs[0];
    const std::size_t stageCount = model.stages[1].filter != nullptr ? 2 : 1;
    const std::size_t step = std::max<std::size_t> (model.stages[0].filter->subBlockLength, 1);
    const auto fits = [&] (const SideBySideJob& job) {
        if ((job.stages[1].filter != nullptr) != (stageCount == 2))
            return false;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            const auto& stage = job.stages[k];
            if (stage.filter == nullptr || stage.filter->channelState (job.channel) == nullptr
                || std::max<std::size_t> (stage.filter->subBlockLength, 1) != step
                || (stage.before.gain == nullptr) != (model.stages[k].before.gain == nullptr))
                return false;
        }
        return true;
    };
    std::array<const SideBySideJob*, maximumSideBySide> lanes {};
    std::size_t used = 0;
    for (std::size_t j = 0; j < count; ++j)
        if (fits (jobs[j]))
            lanes[used++] = &jobs[j];
    if (used < 2 || frames == 0)
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return;
    }
    for (std::size_t j = 0; j < count; ++j)
        if (! fits (jobs[j]))
            alone (jobs[j]);

    // Per stage, the lanes' coefficients and states, and the frames of a chunk, lanes side by
    // side. Lanes beyond the jobs are zero throughout (no coefficients, no input, no output);
    // only they are cleared, each call.
    const std::size_t width = (used + 3) / 4 * 4;
    alignas (64) std::array<std::array<double, rowCount * stride>, 2> rows;
    for (auto& stageRows : rows)
        for (std::size_t r = 0; r < rowCount; ++r)
            std::fill (stageRows.begin() + (std::ptrdiff_t) (r * stride + used),
                       stageRows.begin() + (std::ptrdiff_t) (r * stride + width), 0.0);
    std::array<float*, maximumSideBySide> data {};
    for (std::size_t v = 0; v < used; ++v)
        data[v] = lanes[v]->data;
    const auto put = [&rows, &lanes] (std::size_t k, std::size_t v) {
        const SideBySideJob& job = *lanes[v];
        const Lane& l = job.stages[k].filter->channelState (job.channel)->lane;
        const double values[rowCount] { l.a11, l.a12, l.a21, l.a22, l.b1, l.b2, l.c1, l.c2, l.c0, l.s1, l.s2 };
        for (std::size_t r = 0; r < rowCount; ++r)
            rows[k][r * stride + v] = values[r];
    };
    const auto begin = [&lanes] (std::size_t k, std::size_t v, std::size_t t) {
        const SideBySideJob& job = *lanes[v];
        auto& stage = job.stages[k];
        stage.filter->beginRun (*stage.filter->channelState (job.channel), t, *stage.parameters, job.gridPosition);
    };

    // Where each lane's run ends: its next grid point, or the block's end.
    std::array<std::size_t, maximumSideBySide> runEnd {};
    for (std::size_t v = 0; v < used; ++v)
    {
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            begin (k, v, 0);
            put (k, v);
        }
        runEnd[v] = model.stages[0].filter->runLength (0, frames, lanes[v]->gridPosition);
    }

    // Runs between the grid points of any lane, each cut into chunks that go through a
    // frame-major work buffer, every stage in turn; a lane whose own run ends at a point takes
    // its coefficients there.
    constexpr std::size_t chunk = 64;
    alignas (64) std::array<float, chunk * stride> work;
    for (std::size_t t = 0; t < frames;)
    {
        const std::size_t next = *std::min_element (runEnd.begin(), runEnd.begin() + (std::ptrdiff_t) used);
        for (std::size_t from = t; from < next; from += chunk)
        {
            const std::size_t m = std::min (chunk, next - from);
            for (std::size_t i = 0; i < m; ++i)
            {
                float* frame = work.data() + i * width;
                for (std::size_t v = 0; v < used; ++v)
                    frame[v] = data[v][from + i];
                for (std::size_t v = used; v < width; ++v)
                    frame[v] = 0.0f;
            }
            for (std::size_t k = 0; k < stageCount; ++k)
            {
                if (model.stages[k].before.gain != nullptr)
                {
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        const Saturation& before = lanes[v]->stages[k].before;
                        if (! before.held)
                            for (std::size_t i = 0; i < m; ++i)
                                work[i * width + v] *= before.gain[from + i];
                        else if (const float g = before.gain[0]; g != 1.0f)
                            for (std::size_t i = 0; i < m; ++i)
                                work[i * width + v] *= g;
                    }
                    VornakDSP::Vec::tanh (work.data(), work.data(), m * width);
                }
                HWY_DYNAMIC_DISPATCH (runLanes) (rows[k].data(), width, work.data(), m);
            }
            for (std::size_t i = 0; i < m; ++i)
            {
                const float* frame = work.data() + i * width;
                for (std::size_t v = 0; v < used; ++v)
                    data[v][from + i] = frame[v];
            }
        }

        t = next;
        for (std::size_t v = 0; v < used; ++v)
        {
            if (runEnd[v] != t)
                continue;
            for (std::size_t k = 0; k < stageCount; ++k)
            {
                const SideBySideJob& job = *lanes[v];
                Lane& l = job.stages[k].filter->channelState (job.channel)->lane;
                l.s1 = rows[k][s1 * stride + v];
                l.s2 = rows[k][s2 * stride + v];
                l.afterRun();
                if (t < frames)
                    begin (k, v, t);
                put (k, v);
            }
            if (t < frames)
                runEnd[v] = std::min (t + step, frames);
        }
    }
}

#endif // HWY_ONCE
