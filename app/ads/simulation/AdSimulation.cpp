#include "app/ads/simulation/AdSimulation.h"

#include "host/system/MainThreadQueue.h"

namespace app::ads {

AdSimulation& AdSimulation::shared()
{
    static AdSimulation simulation;
    return simulation;
}

AdSimulation::AdSimulation() : m_alive(std::make_shared<int>(0))
{
    configure(m_settings);
}

void AdSimulation::configure(const AdSimulationSettings& settings)
{
    m_settings = settings.sanitized();
    for (size_t i = 0; i < m_streams.size(); i++) {
        // Distinct, fixed offsets per stream keep the streams apart under one seed.
        std::seed_seq seeds{uint32_t(m_settings.seed), uint32_t(m_settings.seed >> 32), uint32_t(i)};
        m_streams[i].seed(seeds);
    }
    m_loads = 0;
    cancelPending();
}

bool AdSimulation::drawFill(Stream stream)
{
    m_loads++;
    // 53 random bits as a fraction in [0, 1): the same on every standard library.
    const double draw = double(m_streams[size_t(stream)]() >> 11) * 0x1.0p-53;
    return draw < m_settings.fillRate;
}

void AdSimulation::after(double seconds, std::function<void()> task)
{
    if (!task)
        return;
    std::weak_ptr<int> alive = m_alive;
    host::postToMainThreadDelayed(
        [alive, task = std::move(task)] {
            if (!alive.expired())
                task();
        },
        seconds);
}

void AdSimulation::cancelPending()
{
    m_alive = std::make_shared<int>(0);
}

} // namespace app::ads
