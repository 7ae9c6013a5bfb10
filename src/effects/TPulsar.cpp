/*
 * Moves each pulsar back and forth between 0 and 1, turning round at each end.
 */
#include "effects/TPulsar.h"

#include "platform/Platform.h"
#include "screen/Globals.h"
#include "screen/TEkran.h"

float TPulsar::Update()
{
    MoveToward(p, dp, speed);
    if (p == dp)
        dp = dp == 0 ? 1.0f : 0.0f;
    return p;
}

TPulsar CreatePulsar(float speed)
{
    TPulsar pulsar;
    pulsar.speed = speed;
    pulsar.p = RandomFloat(0, 1);
    // Heads toward the farther end first.
    pulsar.dp = pulsar.p < 0.5f ? 1.0f : 0.0f;
    return pulsar;
}
