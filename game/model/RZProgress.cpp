/*
 * Answers progress queries through std::function readers installed by a higher layer. Each query
 * returns fresh-progress defaults when its reader is empty.
 */
#include "game/model/RZProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Never destroyed: the settings controller may take its readers away late in the process's end.
RZProgress::Readers& readers()
{
    static auto* installed = new RZProgress::Readers();
    return *installed;
}

} // namespace

void RZProgress::setReaders(Readers installed)
{
    readers() = std::move(installed);
}

bool RZProgress::isMuteSound()
{
    return readers().isMuteSound && readers().isMuteSound();
}

bool RZProgress::removeAds()
{
    return readers().removeAds && readers().removeAds();
}

float RZProgress::runDistance()
{
    return readers().runDistance ? readers().runDistance() : 0.0f;
}

int RZProgress::wholeDistance(float distance)
{
    if (!std::isfinite(distance))
        return 0;
    // 2147483520 is the largest float below 2^31, so the clamped value always fits in an int
    // before truncation.
    return static_cast<int>(std::max(-2147483520.0f, std::min(distance, 2147483520.0f)));
}

int32_t RZProgress::runCoins()
{
    return readers().runCoins ? readers().runCoins() : 0;
}
