#include "effects/TPulsar.h"

#include "app/Globals.h"
#include "app/TEkran.h"
#include "platform/Platform.h"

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
    pulsar.dp = pulsar.p < 0.5f ? 1.0f : 0.0f;
    return pulsar;
}
