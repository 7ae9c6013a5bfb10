#pragma once

// The named particle effects. One call spawns one or several particles with
// fixed values and a measured amount of randomness into the caller's package
// (null means globalParticles); the owners call them at their own rhythm. A
// package without free slots simply gets fewer particles.
//
// Picture numbers index the particle picture list: 7 the long streak, 8 to 11
// the soft puffs, 12 the small bright dot.

class TParticlePackage;

// Glow and core at one point near (x, y): the amulet's orb.
void EmitMagentaSparkle(int x, int y, TParticlePackage *package);
// The level cards' sparkle.
void EmitCyanSparkle(int x, int y, TParticlePackage *package);
// A spot of light rising 16 pixels over three seconds (first earth scene).
void EmitRisingSpot(int x, int y, TParticlePackage *package);
// A turning green glint growing to `size` (the rune revealer).
void EmitGreenGlitter(float x, float y, float size, int delay, int life, TParticlePackage *package);
// One streak flying straight out of (x, y) to `radius`, from (r, g, b) to orange.
void EmitBurstStreak(int x, int y, int radius, int delay, int life, int r, int g, int b,
                     float scale, TParticlePackage *package);
// A flame tongue rising 64 × scale and swaying.
void EmitFlame(int x, int y, int life, float scale, TParticlePackage *package);
// The same tongue twice: a dark body and a glow (the intro's fireball).
void EmitFireballFlame(int x, int y, int life, float scale, TParticlePackage *package);
// count puffs rising about `rise` pixels; `spread` is accepted and has no effect.
void EmitGreenVapour(int x, int y, float rise, float spread, int life, int maxDelay, int count,
                     TParticlePackage *package);
void EmitSmoke(int x, int y, float rise, float spread, int life, int maxDelay, int count,
               TParticlePackage *package);
void EmitLargeSmoke(int x, int y, float rise, float spread, int life, int maxDelay, int count,
                    TParticlePackage *package);
// Puffs drifting 450 to 500 pixels to the left.
void EmitDriftingSmoke(int x, int y, float rise, float spread, int life, int maxDelay, int count,
                       TParticlePackage *package);
void EmitVapourPuff(int x, int y, TParticlePackage *package);
// Three rings bursting out of (x, y): count, count / 2 and count / 3 particles.
void EmitFireRing(int x, int y, float radius, int delay, int life, int count,
                  TParticlePackage *package);
// Three fire rings and a cloud of smoke (1151 particles).
void EmitMageAppearance(int x, int y, TParticlePackage *package);
// Smoke closing in on (x, y) (81 particles).
void EmitMageVanishing(int x, int y, TParticlePackage *package);
