/*
 * Turns a car's key into what the game needs to draw, drive and label it, working from one
 * constant table and a few physics templates. FindCar or Table yields a row; ApplyEntry then
 * stretches and paints a body design with it, PhysicsOf expands its template into a full vehicle
 * description, and EngineNameOf words the engine. Rims follow a second path: RimNames and FindRim
 * share one fixed list, and a name's place in it seeds RimDesignOf. Names and rim shapes come from
 * integer hashes instead of stored data, so they repeat from run to run, and the order of both
 * lists is part of the result.
 */
#include "content/cars/car_table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace CarContent {
namespace {

using vehicle::DriveType;

// Physics templates, slowest first.
const PhysicsSpec kCityHatch{"city_hatch",
                             1150,
                             165,
                             4200,
                             6500,
                             {3.6f, 2.05f, 1.4f, 1.05f, 0.85f},
                             3.9f,
                             DriveType::Front,
                             0,
                             4,
                             false,
                             .33f,
                             61,
                             .95f};
// The fields follow the order of PhysicsSpec: name, mass, peak torque, rpm of that peak, rev
// limiter, gears, final drive, driven wheels, boost, cylinders, electric flag, drag, front weight
// percent, grip. The values are positional, so a swapped pair of numbers would still compile.
const PhysicsSpec kHotHatch{"hot_hatch", 1330,
                            370,         3200,
                            6800,        {3.3f, 2.1f, 1.5f, 1.15f, 0.94f, 0.8f},
                            3.7f,        DriveType::Front,
                            1.2f,        4,
                            false,       .32f,
                            60,          1.0f};
// Drives all four wheels and carries more boost than the front-driven hatch. First gear multiplies
// to 3.4 * 3.9 = 13.26 overall, and the 7000 rpm limiter gives a standing start window of 2800 to
// 4200 rpm in PhysicsOf.
const PhysicsSpec kRallyHatch{"rally_hatch",
                              1450,
                              420,
                              3500,
                              7000,
                              {3.4f, 2.2f, 1.55f, 1.2f, 0.98f, 0.82f},
                              3.9f,
                              DriveType::AllWheel,
                              1.4f,
                              4,
                              false,
                              .33f,
                              58,
                              1.05f};
// A boost of 0 marks an engine without a turbo: PhysicsOf leaves the turbo off and EngineNameOf
// answers plain "V6". With 62 percent of the weight in front, this is the most nose-heavy
// template.
const PhysicsSpec kGtV6{"gt_v6", 1410,
                        300,     4800,
                        7000,    {3.5f, 2.15f, 1.52f, 1.16f, 0.94f, 0.79f},
                        3.9f,    DriveType::Front,
                        0,       6,
                        false,   .31f,
                        62,      1.0f};
const PhysicsSpec kSportCoupe{"sport_coupe",
                              1300,
                              240,
                              6400,
                              7800,
                              {3.6f, 2.3f, 1.7f, 1.3f, 1.05f, 0.85f},
                              4.1f,
                              DriveType::Rear,
                              0,
                              4,
                              false,
                              .3f,
                              53,
                              1.05f};
// Six cylinders with a boost of 1.3 read as "V6 Turbo". The limiter of 7200 lies below 7500, so
// both standing start speeds in PhysicsOf come from the limiter, 2880 and 4320 rpm, and not from
// their fixed caps.
const PhysicsSpec kTurboCoupe{"turbo_coupe",
                              1480,
                              550,
                              3500,
                              7200,
                              {3.3f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f},
                              3.5f,
                              DriveType::Rear,
                              1.3f,
                              6,
                              false,
                              .3f,
                              52,
                              1.1f};
// Seven ratios spread the pull widely: first gear is 4.1 * 3.2 = 13.12 overall and seventh 0.75 *
// 3.2 = 2.4. The number of gears is free, since PhysicsOf copies the list as it is.
const PhysicsSpec kSportSedan{"sport_sedan",
                              1720,
                              680,
                              3200,
                              7200,
                              {4.1f, 2.6f, 1.8f, 1.35f, 1.1f, 0.9f, 0.75f},
                              3.2f,
                              DriveType::Rear,
                              1.1f,
                              8,
                              false,
                              .31f,
                              53,
                              1.1f};
// Torque peaks at 2500 rpm, below the downshift speed of 6200 * 0.45 = 2790, so the engine has
// passed its peak before a lower gear is called for.
const PhysicsSpec kLuxurySedan{"luxury_sedan",
                               2000,
                               800,
                               2500,
                               6200,
                               {4.4f, 2.8f, 1.9f, 1.45f, 1.2f, 1.0f, 0.85f},
                               2.9f,
                               DriveType::AllWheel,
                               1.2f,
                               12,
                               false,
                               .29f,
                               55,
                               1.05f};
// Four gears ending in a direct 1.0, the highest drag and the lowest grip of all the templates. It
// is matched by character and not by body: some sedan and coupe rows point here as well.
const PhysicsSpec kClassicMuscle{"classic_muscle",
                                 1650,
                                 640,
                                 3800,
                                 6400,
                                 {2.5f, 1.75f, 1.3f, 1.0f},
                                 3.9f,
                                 DriveType::Rear,
                                 0,
                                 8,
                                 false,
                                 .45f,
                                 56,
                                 .9f};
// The large mass matters beyond acceleration, because PhysicsOf also scales brakes and springs by
// it: 1850 gives a brake torque of 2960 and a stiffness of 55500.
const PhysicsSpec kModernMuscle{"modern_muscle",
                                1850,
                                880,
                                4200,
                                6800,
                                {3.0f, 2.1f, 1.6f, 1.3f, 1.0f, 0.85f},
                                3.5f,
                                DriveType::Rear,
                                0.9f,
                                8,
                                false,
                                .36f,
                                55,
                                1.05f};
// The 8600 rpm limiter is high enough for both standing start caps to apply: 40 and 60 percent of
// it would be 3440 and 5160 rpm, but PhysicsOf holds them to 3000 and 4500.
const PhysicsSpec kSupercar{"supercar", 1450,
                            720,        5500,
                            8600,       {3.1f, 2.2f, 1.7f, 1.4f, 1.15f, 0.98f, 0.85f},
                            3.6f,       DriveType::AllWheel,
                            0,          10,
                            false,      .34f,
                            42,         1.2f};
// The strongest template in torque. Its clutch limit grows with it, 1350 * 1.6 = 2160, so the
// clutch needs no entry of its own here.
const PhysicsSpec kHypercar{"hypercar", 1500,
                            1350,       4500,
                            8500,       {3.2f, 2.3f, 1.8f, 1.45f, 1.2f, 1.02f, 0.88f},
                            3.3f,       DriveType::AllWheel,
                            1.6f,       12,
                            false,      .36f,
                            43,         1.3f};
// Wins by low mass and grip instead of torque, and has the most weight on the rear axle, with 40
// percent in front. Its limiter of 9000 rpm puts the fuel cut at 8800 and the upshift at 8700.
const PhysicsSpec kTrackCar{"track_car", 1250,
                            620,         6000,
                            9000,        {3.0f, 2.2f, 1.7f, 1.38f, 1.14f, 0.96f},
                            3.9f,        DriveType::Rear,
                            0,           8,
                            false,       .38f,
                            40,          1.3f};
// The one template that uses FourWheel where the others with four driven wheels use AllWheel. Its
// first gear is the shortest of all, 4.7 * 3.3 = 15.51 overall, to move 2250 of mass.
const PhysicsSpec kSuv{"suv", 2250,
                       760,   3000,
                       6500,  {4.7f, 3.0f, 2.0f, 1.5f, 1.2f, 1.0f, 0.82f},
                       3.3f,  DriveType::FourWheel,
                       1.0f,  8,
                       false, .36f,
                       54,    1.0f};
// One direct gear with all the reduction in the final drive, 1.0 * 9.0. The electric flag gives a
// low idle and a flat torque curve in PhysicsOf, and makes EngineNameOf answer before it looks at
// the cylinder count of 0, which would otherwise read "I0".
const PhysicsSpec kElectric{"electric",          2100, 900, 1500, 15000, {1.0f}, 9.0f,
                            DriveType::AllWheel, 0,    0,   true, .28f,  50,     1.1f};

// name, archetype, length, height and width scales, front, rear, side and top kits, paint, rim,
// physics.
const CarEntry kTable[] = {
    {"alfa_gt_v6", "coupe", 0.970f, 1.020f, 0.970f, -1, -1, -1, -1, 0x8a1020, -1, &kGtV6},
    {"alfa_8c", "supercar", 1.012f, 1.041f, 0.975f, 1, 0, 2, 0, 0x101014, 22, &kSupercar},
    {"agera", "supercar", 0.972f, 0.975f, 1.047f, 4, 1, -1, 1, 0x5a22b0, 10, &kHypercar},
    {"barracuda", "muscle", 0.980f, 1.038f, 1.035f, 3, 2, -1, 1, 0x707880, 9, &kClassicMuscle},
    {"bmw_135i", "hatchback", 1.030f, 0.965f, 1.020f, 5, 1, 0, -1, 0xe05010, 21, &kHotHatch},
    {"bmw_e92", "coupe", 0.979f, 0.981f, 1.030f, 2, 1, 0, -1, 0xb02060, 11, &kTurboCoupe},
    {"bmw_m6", "coupe", 0.976f, 1.001f, 1.008f, 4, 0, -1, -1, 0x707880, 2, &kSportSedan},
    {"bmw_z4", "coupe", 0.964f, 1.020f, 1.033f, 1, 4, 0, -1, 0x5a22b0, 16, &kTurboCoupe},
    {"bmw_e36", "coupe", 1.055f, 0.954f, 1.027f, 4, 0, -1, -1, 0xb4bcc8, 18, &kSportCoupe},
    {"camaro", "muscle", 1.053f, 0.966f, 0.992f, 2, 2, -1, 1, 0x60a0d0, 3, &kModernMuscle},
    {"camaro_zl1_1969", "muscle", 1.008f, 0.966f, 1.019f, 2, 3, -1, 1, 0xd8d8dc, 9,
     &kClassicMuscle},
    {"chevrolet_camaro_z28_2014", "muscle", 1.014f, 1.032f, 1.034f, 2, 3, -1, -1, 0xe8c820, 20,
     &kModernMuscle},
    {"ccx", "supercar", 0.958f, 0.984f, 1.018f, 1, 0, 1, 1, 0xe05010, 22, &kSupercar},
    {"corvette_z06", "muscle", 1.042f, 1.013f, 1.028f, 3, 3, -1, -1, 0xe05010, 16, &kModernMuscle},
    {"chevrolet_corvette_1971", "muscle", 0.958f, 1.021f, 0.990f, 2, 3, -1, -1, 0x2a7a2a, 17,
     &kClassicMuscle},
    {"corvette_zr1", "muscle", 0.996f, 0.995f, 1.021f, 2, 2, -1, 1, 0x60a0d0, 3, &kModernMuscle},
    {"chrysler_300c", "sedan", 0.997f, 0.990f, 0.986f, 1, 1, -1, -1, 0x707880, 20, &kSportSedan},
    {"dodge_challenger_392", "muscle", 1.035f, 1.025f, 1.016f, 2, 2, -1, -1, 0x2a7a2a, 19,
     &kModernMuscle},
    {"srt_4", "hatchback", 1.032f, 1.042f, 0.978f, 1, 0, 0, 0, 0xc8101c, 0, &kHotHatch},
    {"viper_gts", "muscle", 0.969f, 0.998f, 0.986f, 2, 3, -1, 1, 0xb4bcc8, 3, &kModernMuscle},
    {"dodge_challenger_1970", "muscle", 0.969f, 0.976f, 0.999f, 3, 3, -1, 1, 0x8a1020, 9,
     &kClassicMuscle},
    {"dodge_chargerrt_1970", "muscle", 0.962f, 0.971f, 1.003f, 2, 2, -1, -1, 0xb02060, 22,
     &kClassicMuscle},
    {"ford_focus_rs", "hatchback", 0.958f, 0.984f, 1.007f, 5, 0, 0, 1, 0x3a3f48, 21, &kHotHatch},
    {"mustang_boss_429", "muscle", 0.976f, 0.993f, 1.035f, 5, 3, -1, -1, 0xc8101c, 7,
     &kClassicMuscle},
    {"ford_mustang_boss_302", "muscle", 1.008f, 0.968f, 1.015f, 5, 3, -1, -1, 0x8a1020, 22,
     &kClassicMuscle},
    {"ford_gt", "supercar", 1.017f, 0.968f, 1.010f, 4, 1, 1, 1, 0x2a7a2a, 9, &kSupercar},
    {"honda_nsx", "supercar", 1.011f, 1.014f, 0.967f, 1, 1, -1, -1, 0xe8c820, 7, &kSupercar},
    {"infinity_g37", "coupe", 0.972f, 0.972f, 0.961f, 1, 4, -1, 0, 0x203a90, 22, &kSportCoupe},
    {"mx5", "coupe", 0.973f, 1.041f, 0.997f, 4, 1, 2, 1, 0x3a3f48, 16, &kSportCoupe},
    {"mazda_rx8", "coupe", 0.961f, 0.963f, 0.993f, 4, 4, 1, -1, 0x203a90, 13, &kSportCoupe},
    {"mb_a45_amg", "hatchback", 0.983f, 1.018f, 0.992f, 0, 2, -1, 1, 0xf5a808, 3, &kHotHatch},
    {"mb_sl65_amg", "coupe", 1.024f, 0.982f, 0.975f, 1, 0, 1, 1, 0x60a0d0, 6, &kLuxurySedan},
    {"mb_sls_amg", "supercar", 0.951f, 1.047f, 1.012f, 4, 4, 2, 0, 0xb02060, 10, &kSupercar},
    {"mb_c63_amg", "sedan", 1.052f, 0.974f, 1.039f, 0, 1, -1, -1, 0xf5a808, 4, &kSportSedan},
    {"nissan_350z", "coupe", 1.016f, 0.989f, 1.012f, 0, 4, 1, 0, 0x60a0d0, 10, &kSportCoupe},
    {"skyline_gtr_r34", "coupe", 1.025f, 1.026f, 1.034f, 4, 2, 0, 0, 0x8a1020, 21, &kTurboCoupe},
    {"gtr_r35", "coupe", 1.032f, 1.045f, 1.013f, 2, 2, 2, -1, 0x101014, 8, &kTurboCoupe},
    {"pontiac_firebird_raiii", "muscle", 1.025f, 1.022f, 1.003f, 2, 3, -1, 0, 0xb02060, 0,
     &kClassicMuscle},
    {"pagani_huayra", "supercar", 0.944f, 0.957f, 1.032f, 1, 4, -1, -1, 0x2a7a2a, 7, &kHypercar},
    {"saleen_s7", "supercar", 1.004f, 0.976f, 0.972f, 0, 4, -1, 0, 0xf0f0f2, 16, &kSupercar},
    {"ssc", "supercar", 1.056f, 0.978f, 1.042f, 0, 1, 1, -1, 0xb4bcc8, 17, &kHypercar},
    {"xkr_s", "coupe", 1.055f, 0.988f, 0.966f, 4, 1, 0, 1, 0xb02060, 21, &kSportSedan},
    {"zonda", "supercar", 1.042f, 0.977f, 1.040f, 0, 0, -1, -1, 0xe0e4e8, 15, &kHypercar},
    {"subaru_brz", "coupe", 0.997f, 0.970f, 0.965f, 4, 0, -1, 1, 0xb4bcc8, 2, &kSportCoupe},
    {"golf_gti", "hatchback", 1.015f, 0.965f, 0.986f, 1, 0, 1, 1, 0x2a7a2a, 13, &kHotHatch},
    {"subaru_sti_2011", "hatchback", 0.974f, 0.954f, 0.974f, 5, 0, 0, -1, 0xe05010, 0,
     &kRallyHatch},
    {"gt500", "muscle", 0.998f, 0.972f, 1.020f, 3, 3, -1, 0, 0x0c5a52, 4, &kClassicMuscle},
    {"mini_jcv", "hatchback", 0.995f, 0.958f, 0.988f, 0, 0, 2, 0, 0xb4bcc8, 21, &kHotHatch},
    {"ruf_ctr3", "supercar", 1.034f, 1.020f, 0.972f, 4, 1, -1, 1, 0xe0e4e8, 6, &kSupercar},
    {"ruf_rt12r", "supercar", 0.941f, 1.030f, 0.970f, 4, 4, 0, -1, 0xc8101c, 20, &kSupercar},
    {"bmw_m4", "coupe", 0.989f, 0.983f, 1.016f, 0, 0, -1, -1, 0xf5a808, 11, &kTurboCoupe},
    {"audi_r8_v10plus", "supercar", 0.996f, 1.029f, 0.971f, 4, 1, 1, -1, 0xc8101c, 15, &kSupercar},
    {"audi_rs3", "hatchback", 1.031f, 0.972f, 0.983f, 0, 1, 0, -1, 0x0c5a52, 20, &kHotHatch},
    {"audi_s5", "coupe", 1.019f, 0.960f, 1.020f, 4, 1, 0, 1, 0x60a0d0, 5, &kTurboCoupe},
    {"audi_rs7", "sedan", 1.029f, 0.992f, 0.989f, 0, 1, -1, 0, 0xe05010, 0, &kSportSedan},
    {"impala", "sedan", 0.955f, 1.001f, 0.980f, 5, 3, 2, 1, 0xc8101c, 17, &kClassicMuscle},
    {"pontiac_gto_1970", "muscle", 0.980f, 0.978f, 1.000f, 5, 3, -1, 0, 0xe8c820, 11,
     &kClassicMuscle},
    {"shelby_gt500_1969", "muscle", 0.986f, 0.981f, 0.995f, 5, 3, -1, 1, 0xe05010, 18,
     &kClassicMuscle},
    {"ford_fairlane_thunderbolt", "muscle", 0.959f, 0.951f, 1.030f, 2, 2, -1, -1, 0x203a90, 17,
     &kClassicMuscle},
    {"chevrolet_chevelle_ss_1970", "muscle", 1.038f, 0.982f, 1.006f, 5, 3, -1, 0, 0xf5a808, 3,
     &kClassicMuscle},
    {"rx7", "coupe", 1.019f, 0.999f, 1.030f, 2, 2, 0, -1, 0xe8c820, 23, &kTurboCoupe},
    {"silvia", "coupe", 1.001f, 0.955f, 0.980f, 4, 0, 0, 1, 0x5a22b0, 18, &kTurboCoupe},
    {"toyota_supra_1997", "coupe", 1.003f, 0.987f, 0.991f, 0, 2, 2, 0, 0xe8c820, 20, &kTurboCoupe},
    {"xj220", "supercar", 0.988f, 0.992f, 1.027f, 1, 1, 0, 0, 0xe0e4e8, 3, &kSupercar},
    {"honda_s2000", "coupe", 0.968f, 1.049f, 1.027f, 4, 0, 0, 0, 0xb02060, 1, &kSportCoupe},
    {"sti", "hatchback", 1.004f, 0.996f, 0.994f, 1, 1, -1, 1, 0xc8101c, 13, &kRallyHatch},
    {"cadillac_ctsv_2011", "sedan", 1.032f, 0.956f, 1.038f, 2, 3, 0, 0, 0x0c5a52, 21, &kSportSedan},
    {"viper_acr", "muscle", 0.985f, 0.981f, 1.037f, 2, 2, -1, -1, 0x0c5a52, 5, &kModernMuscle},
    {"dodge_chargersrt_2015", "muscle", 0.991f, 1.036f, 1.040f, 2, 3, -1, -1, 0xb02060, 8,
     &kModernMuscle},
    {"dodge_challengersrt_2015", "muscle", 1.036f, 1.043f, 0.994f, 3, 3, -1, 1, 0xf5a808, 2,
     &kModernMuscle},
    {"chevrolet_corvette_2014", "muscle", 1.017f, 1.016f, 1.000f, 2, 2, -1, 0, 0x2a7a2a, 16,
     &kModernMuscle},
    {"bmw_m2", "coupe", 0.979f, 1.038f, 0.978f, 1, 1, 1, 0, 0x60a0d0, 18, &kTurboCoupe},
    {"tank1", "suv", 0.957f, 1.140f, 1.080f, 5, 0, 1, -1, 0x14406a, 15, &kSuv},
    {"tank2", "suv", 1.010f, 1.061f, 1.075f, 0, 2, -1, -1, 0xf0f0f2, 9, &kSuv},
    {"scirocco", "hatchback", 1.053f, 1.041f, 1.006f, 1, 2, -1, -1, 0x8a1020, 17, &kHotHatch},
    {"clio_v6", "hatchback", 0.980f, 0.987f, 1.010f, 1, 0, -1, -1, 0xf5a808, 14, &kHotHatch},
    {"renault_megane_rs_2009", "hatchback", 0.967f, 0.994f, 1.002f, 0, 0, 1, 1, 0x0c5a52, 0,
     &kHotHatch},
    {"mb_s65_amg", "sedan", 1.008f, 0.963f, 0.979f, 5, 2, 1, 1, 0x203a90, 11, &kLuxurySedan},
    {"audi_tt_2017", "coupe", 0.966f, 1.045f, 0.965f, 1, 4, -1, -1, 0x60a0d0, 2, &kTurboCoupe},
    {"jaguar_f_svr", "coupe", 0.955f, 0.952f, 1.022f, 2, 4, -1, -1, 0x1a4fa0, 13, &kTurboCoupe},
    {"ford_gt_2017", "supercar", 0.959f, 0.968f, 1.027f, 1, 1, 2, -1, 0xc8101c, 2, &kSupercar},
    {"mclaren_650s_gt3", "supercar", 0.996f, 0.993f, 0.981f, 1, 0, 1, -1, 0xf0f0f2, 13, &kTrackCar},
    {"mclaren_675lt", "supercar", 1.004f, 0.990f, 1.005f, 1, 1, -1, -1, 0xb02060, 6, &kSupercar},
    {"mclaren_570gt", "supercar", 0.995f, 0.967f, 1.024f, 1, 0, -1, -1, 0xe8c820, 4, &kSupercar},
    {"mclaren_p1", "supercar", 1.048f, 1.001f, 0.987f, 4, 1, 0, 0, 0xb02060, 7, &kHypercar},
    {"jaguar_cx75", "supercar", 0.997f, 0.930f, 1.023f, 4, 1, -1, 1, 0xe05010, 20, &kHypercar},
    {"jaguar_e_1961", "coupe", 1.054f, 0.974f, 1.026f, 0, 2, 0, -1, 0x2a7a2a, 21, &kClassicMuscle},
    {"bugatti_chiron", "supercar", 0.960f, 0.983f, 1.057f, 1, 0, 0, -1, 0xe05010, 7, &kHypercar},
    {"mx5_rf", "coupe", 0.966f, 0.999f, 0.969f, 2, 0, -1, 0, 0x60a0d0, 8, &kSportCoupe},
    {"honda_civic", "hatchback", 0.978f, 1.004f, 0.974f, 2, 2, -1, 0, 0xe8c820, 0, &kHotHatch},
    {"koenigsegg_one", "supercar", 0.998f, 0.934f, 1.038f, 4, 0, -1, -1, 0xe05010, 13, &kHypercar},
    {"koenigsegg_regera", "supercar", 1.026f, 0.945f, 1.014f, 4, 4, 0, -1, 0xc8101c, 20,
     &kHypercar},
    {"mb_b250", "hatchback", 0.916f, 1.021f, 0.974f, 0, 2, 0, -1, 0x5a22b0, 9, &kCityHatch},
    {"mb_gt3", "supercar", 1.025f, 0.978f, 0.977f, 0, 1, -1, -1, 0x0c5a52, 15, &kTrackCar},
    {"dodge_dart", "sedan", 0.921f, 1.042f, 1.005f, 5, 1, 0, -1, 0x2a7a2a, 19, &kCityHatch},
    {"mb_gtr", "supercar", 1.007f, 1.035f, 1.020f, 0, 1, 0, -1, 0xf5a808, 12, &kSupercar},
    {"mb_sl65_amg_2013", "coupe", 1.054f, 1.045f, 0.965f, 4, 1, 0, -1, 0xf0f0f2, 19, &kLuxurySedan},
    {"acura_nsx", "supercar", 1.030f, 1.041f, 1.009f, 4, 0, 1, -1, 0xe0e4e8, 2, &kSupercar},
    {"s13_tofu", "coupe", 0.993f, 0.956f, 0.990f, 0, 1, 0, -1, 0x14406a, 0, &kTurboCoupe},
    {"ruf_scr", "supercar", 0.990f, 1.034f, 0.982f, 1, 4, 1, 0, 0x5a22b0, 7, &kSupercar},
    {"saleen1", "supercar", 0.976f, 0.981f, 0.993f, 4, 0, 1, -1, 0x8a1020, 14, &kSupercar},
    {"terracuda", "muscle", 1.048f, 1.008f, 1.034f, 5, 2, -1, 0, 0xc8101c, 2, &kClassicMuscle},
    {"veskaro", "muscle", 0.944f, 1.000f, 1.002f, 2, 2, -1, 1, 0xe8c820, 6, &kClassicMuscle},
    {"mb_sls_amg_a", "supercar", 0.976f, 0.983f, 1.028f, 4, 0, 1, 1, 0x0c5a52, 18, &kSupercar},
    {"dodge_challenger_1970_a", "muscle", 1.045f, 0.951f, 0.960f, 5, 3, -1, -1, 0xb02060, 9,
     &kClassicMuscle},
    {"camaro_zl1_1969_a", "muscle", 0.943f, 0.955f, 0.960f, 2, 3, -1, 0, 0x60a0d0, 22,
     &kClassicMuscle},
    {"chrysler_300c_a", "sedan", 0.983f, 1.049f, 0.967f, 5, 2, 1, 0, 0x14406a, 3, &kSportSedan},
    {"mb_c63_amg_2015", "sedan", 1.048f, 1.036f, 0.993f, 5, 1, -1, 0, 0x5a22b0, 11, &kSportSedan},
    {"skyline_gtr_r34_a", "coupe", 1.054f, 0.968f, 0.997f, 0, 2, -1, 0, 0xb02060, 22, &kTurboCoupe},
    {"subaru_brz_a", "coupe", 0.948f, 1.018f, 1.040f, 2, 4, 2, 0, 0x8a1020, 22, &kSportCoupe},
    {"dodge_chargerrt_1970_v", "muscle", 0.989f, 1.014f, 1.030f, 2, 3, -1, 1, 0x0c5a52, 22,
     &kClassicMuscle},
    {"cayman", "coupe", 0.980f, 1.019f, 1.024f, 4, 4, -1, -1, 0x2a7a2a, 10, &kTurboCoupe},
    {"corvette_zr1_2019", "muscle", 1.017f, 1.048f, 1.011f, 3, 2, -1, 0, 0xe05010, 8,
     &kModernMuscle},
    {"porsche_918", "supercar", 1.039f, 0.927f, 1.020f, 4, 0, -1, 0, 0xf5a808, 22, &kHypercar},
    {"mitsu_evo_10", "hatchback", 1.052f, 1.050f, 0.985f, 0, 0, -1, 0, 0xe05010, 20, &kRallyHatch},
    {"dodge_demon_2018", "muscle", 1.006f, 1.047f, 0.991f, 2, 3, -1, 1, 0xe8c820, 4,
     &kModernMuscle},
    {"mb_w177", "sedan", 0.992f, 0.970f, 1.029f, 1, 3, -1, 1, 0x0c5a52, 17, &kSportSedan},
    {"dodge_durango", "suv", 1.003f, 1.031f, 0.991f, 2, 1, 0, 0, 0x14406a, 8, &kSuv},
    {"porsche_911", "coupe", 1.032f, 1.028f, 1.025f, 2, 0, 2, 0, 0x3a3f48, 4, &kTurboCoupe},
    {"camaro_zl1_2018", "muscle", 1.036f, 0.970f, 1.003f, 5, 2, -1, 1, 0xb4bcc8, 22,
     &kModernMuscle},
    {"lotus_elise260", "supercar", 1.025f, 1.017f, 1.014f, 0, 4, -1, 1, 0xd8d8dc, 17, &kSportCoupe},
    {"lotus_311_430", "supercar", 0.957f, 0.976f, 0.993f, 4, 4, 2, 1, 0x60a0d0, 20, &kTrackCar},
    {"lotus_exige_cup430", "supercar", 1.050f, 0.997f, 1.011f, 1, 1, 2, -1, 0xe05010, 17,
     &kTrackCar},
    {"lotus_evoragt430", "supercar", 0.953f, 0.994f, 0.985f, 0, 0, 1, 1, 0xc8101c, 21, &kSupercar},
    {"chevrolet_corvette_2014_a", "muscle", 0.974f, 1.042f, 0.979f, 5, 2, -1, -1, 0x0c5a52, 3,
     &kModernMuscle},
    {"nissan_370", "coupe", 1.005f, 0.970f, 1.019f, 1, 1, 1, 1, 0xf0f0f2, 3, &kSportCoupe},
    {"ford_focus_2019", "hatchback", 1.008f, 1.046f, 1.018f, 5, 2, 1, 0, 0xb02060, 23, &kHotHatch},
    {"audi_rs3_2018", "hatchback", 0.979f, 0.956f, 1.032f, 1, 0, 1, 1, 0x1a4fa0, 15, &kHotHatch},
    {"audi_rs5", "coupe", 1.008f, 0.999f, 0.983f, 4, 1, -1, -1, 0xf5a808, 18, &kTurboCoupe},
    {"audi_sq5", "suv", 1.003f, 0.962f, 1.008f, 0, 2, -1, -1, 0xe0e4e8, 5, &kSuv},
    {"impala_ny", "sedan", 1.003f, 1.029f, 0.991f, 1, 1, 0, -1, 0x60a0d0, 12, &kClassicMuscle},
    {"r35_nismo", "coupe", 1.029f, 1.032f, 0.968f, 0, 0, -1, -1, 0xb02060, 11, &kTurboCoupe},
    {"bmw_m8", "coupe", 0.944f, 1.003f, 0.974f, 0, 4, -1, -1, 0xe8c820, 21, &kSportSedan},
    {"nissan_240sx", "coupe", 1.059f, 0.967f, 0.961f, 4, 1, -1, 1, 0xe8c820, 6, &kTurboCoupe},
    {"ford_mustang_2018", "muscle", 0.993f, 0.996f, 1.017f, 5, 2, -1, -1, 0x5a22b0, 11,
     &kModernMuscle},
    {"eclipse_1995", "coupe", 0.957f, 0.986f, 1.036f, 2, 0, 2, -1, 0x203a90, 14, &kTurboCoupe},
    {"mitsu_evo_7", "hatchback", 1.036f, 0.953f, 1.008f, 5, 2, 2, -1, 0x2a7a2a, 0, &kRallyHatch},
    {"scirocco_v", "hatchback", 0.962f, 1.043f, 1.008f, 0, 2, 2, 0, 0xe8c820, 17, &kHotHatch},
    {"xbow_gt4", "supercar", 0.954f, 1.003f, 1.010f, 4, 0, 0, -1, 0x1a4fa0, 15, &kTrackCar},
    {"audi_r8_2019", "supercar", 0.976f, 1.038f, 1.037f, 4, 0, 2, 1, 0x60a0d0, 5, &kSupercar},
    {"bmw_m5", "sedan", 0.945f, 0.989f, 0.989f, 5, 1, 2, -1, 0xf0f0f2, 14, &kSportSedan},
    {"mach1", "muscle", 0.946f, 1.045f, 1.035f, 3, 2, -1, 0, 0x60a0d0, 23, &kModernMuscle},
    {"golf_a7r", "hatchback", 1.052f, 0.953f, 0.986f, 5, 0, 0, -1, 0xe0e4e8, 4, &kHotHatch},
    {"vw_xl", "suv", 0.967f, 0.951f, 1.008f, 5, 0, -1, 0, 0xc8101c, 11, &kSuv},
    {"bmw_z4_2018", "coupe", 1.054f, 0.975f, 1.005f, 0, 0, -1, 1, 0xd8d8dc, 18, &kTurboCoupe},
    {"vw_arteon", "sedan", 1.034f, 0.992f, 0.982f, 1, 2, -1, -1, 0x707880, 11, &kSportSedan},
    {"bmw_i8_2019", "supercar", 1.013f, 1.013f, 1.011f, 1, 4, 2, 0, 0x60a0d0, 10, &kElectric},
    {"skyline_r32", "coupe", 0.969f, 1.012f, 0.961f, 2, 0, 2, 0, 0x1a4fa0, 3, &kTurboCoupe},
    {"audi_tt_2017_a", "coupe", 0.995f, 0.986f, 1.036f, 4, 2, 1, 0, 0x2a7a2a, 21, &kTurboCoupe},
    {"audi_tt_2017_b", "coupe", 0.985f, 0.996f, 1.021f, 2, 4, -1, 0, 0x101014, 6, &kTurboCoupe},
    {"audi_rs3_2018_a", "hatchback", 0.972f, 0.972f, 1.008f, 1, 0, 1, -1, 0x3a3f48, 7, &kHotHatch},
    {"bmw_m4_a", "coupe", 0.949f, 1.004f, 0.995f, 4, 2, 0, -1, 0x60a0d0, 10, &kTurboCoupe},
    {"golf_a7r_a", "hatchback", 1.014f, 1.041f, 0.979f, 2, 1, 0, -1, 0xf5a808, 20, &kHotHatch},
    {"golf_a7r_b", "hatchback", 1.047f, 0.964f, 0.967f, 0, 1, 1, -1, 0x2a7a2a, 4, &kHotHatch},
    {"mini_gp", "hatchback", 0.984f, 0.978f, 1.030f, 5, 0, 0, 1, 0x5a22b0, 14, &kHotHatch},
    {"delorean", "coupe", 1.013f, 0.952f, 1.013f, 2, 2, -1, 0, 0xb02060, 8, &kSportCoupe},
    {"s14_tg", "coupe", 0.967f, 1.025f, 0.989f, 0, 0, 0, -1, 0xf0f0f2, 2, &kTurboCoupe},
    {"maserati_levante_2018", "suv", 1.032f, 1.008f, 1.002f, 2, 0, 2, 0, 0xc8101c, 9, &kSuv},
    {"maserati_gt_2018", "coupe", 1.039f, 0.990f, 0.971f, 2, 2, -1, 1, 0x2a7a2a, 0, &kTurboCoupe},
    {"golf_tcr", "hatchback", 0.960f, 0.959f, 1.027f, 5, 2, 2, -1, 0xd8d8dc, 7, &kHotHatch},
    {"renault_megane_rs_01", "hatchback", 0.962f, 0.976f, 0.971f, 1, 1, -1, 0, 0x707880, 22,
     &kHotHatch},
    {"vision", "supercar", 1.043f, 1.046f, 0.980f, 1, 1, -1, -1, 0xd8d8dc, 2, &kElectric},
    {"shelby_gt500_2019", "muscle", 1.053f, 0.983f, 1.018f, 2, 2, -1, -1, 0x14406a, 11,
     &kClassicMuscle},
    {"maserati_alfieri", "coupe", 1.007f, 1.029f, 0.981f, 1, 2, 0, 1, 0xf0f0f2, 7, &kTurboCoupe},
    {"maserati_quattroporte_2018", "sedan", 1.058f, 1.030f, 1.007f, 0, 1, 1, -1, 0xf5a808, 14,
     &kLuxurySedan},
    {"renault_megane_rs_trophy_2018", "hatchback", 1.022f, 0.963f, 0.977f, 0, 1, 0, -1, 0xe8c820,
     22, &kHotHatch},
    {"renault5", "hatchback", 0.879f, 1.030f, 0.975f, 1, 1, -1, -1, 0xd8d8dc, 19, &kCityHatch},
    {"dodge_coronet_super_bee1970", "muscle", 0.976f, 0.981f, 1.017f, 3, 3, -1, 1, 0xe8c820, 21,
     &kClassicMuscle},
    {"dodge_super_charger1968", "muscle", 1.039f, 1.022f, 1.006f, 5, 2, -1, -1, 0xf0f0f2, 17,
     &kClassicMuscle},
    {"jaguar_xe_sv_project_8", "sedan", 1.046f, 1.012f, 1.010f, 1, 1, -1, 1, 0x707880, 4,
     &kSportSedan},
    {"range_rover_sport_svr", "suv", 0.984f, 1.011f, 0.992f, 2, 2, -1, -1, 0xf5a808, 13, &kSuv},
    {"bmw_e37", "sedan", 0.943f, 1.043f, 0.998f, 1, 2, 0, -1, 0x2a7a2a, 9, &kSportSedan},
    {"dodge_charger_daytona", "muscle", 0.986f, 0.975f, 0.980f, 3, 3, -1, -1, 0xb4bcc8, 12,
     &kClassicMuscle},
    {"mclaren_senna", "supercar", 1.030f, 0.988f, 0.970f, 1, 0, 1, 1, 0xb02060, 22, &kTrackCar},
    {"amc_rabel_machine", "muscle", 1.040f, 1.028f, 1.009f, 2, 2, -1, -1, 0x0c5a52, 13,
     &kClassicMuscle},
    {"audi_s7_2019", "sedan", 1.022f, 1.037f, 0.999f, 2, 3, 0, -1, 0x5a22b0, 19, &kSportSedan},
    {"maserati_ghibli_2018", "sedan", 0.947f, 1.001f, 0.997f, 2, 3, -1, 1, 0xc8101c, 16,
     &kSportSedan},
    {"mb_sl65_amg_2013_k", "coupe", 0.957f, 1.000f, 1.002f, 1, 4, 1, 0, 0x2a7a2a, 3, &kLuxurySedan},
    {"lotus_elise260_v", "supercar", 0.985f, 0.958f, 0.988f, 0, 4, -1, 0, 0xc8101c, 22,
     &kSportCoupe},
    {"pagani_imola", "supercar", 1.019f, 0.914f, 1.013f, 4, 0, 1, -1, 0x5a22b0, 4, &kHypercar},
    {"rx7_tofu", "coupe", 0.987f, 1.026f, 0.976f, 4, 1, -1, -1, 0x707880, 18, &kTurboCoupe},
    {"chevrolet_copo", "muscle", 0.955f, 1.021f, 0.988f, 3, 2, -1, 1, 0x8a1020, 12,
     &kClassicMuscle},
    {"nissangtr_lb", "coupe", 1.031f, 0.950f, 1.015f, 4, 2, -1, -1, 0x0c5a52, 19, &kTurboCoupe},
    {"rezvani_beast", "supercar", 0.971f, 0.932f, 1.052f, 1, 0, 0, -1, 0x3a3f48, 1, &kHypercar},
    {"ford_rs200", "supercar", 0.997f, 0.960f, 0.997f, 1, 4, 2, 0, 0x2a7a2a, 2, &kSupercar},
    {"furai", "supercar", 0.946f, 1.037f, 0.968f, 4, 4, -1, -1, 0xd8d8dc, 22, &kSupercar},
    {"bmw_procar", "supercar", 1.033f, 0.992f, 0.984f, 4, 0, 1, 1, 0xd8d8dc, 15, &kTrackCar},
    {"nissan_z_proto", "supercar", 0.951f, 0.995f, 0.995f, 4, 1, -1, 0, 0x203a90, 18, &kSupercar},
    {"infinity_q60", "coupe", 1.019f, 0.956f, 0.962f, 1, 2, 1, -1, 0xe0e4e8, 9, &kTurboCoupe},
    {"fairlady_z432", "coupe", 0.954f, 1.003f, 0.974f, 2, 0, 1, 1, 0x3a3f48, 17, &kTurboCoupe},
    {"bmw_m4_2021", "coupe", 0.968f, 0.966f, 1.028f, 1, 1, -1, 0, 0xc8101c, 14, &kTurboCoupe},
    {"audi_s5_2020", "sedan", 0.943f, 1.022f, 0.967f, 2, 1, 2, 0, 0xf0f0f2, 9, &kSportSedan},
    {"audi_rs7_2020", "sedan", 1.000f, 0.952f, 1.029f, 0, 1, 2, 0, 0x101014, 23, &kSportSedan},
    {"honda_civic_2", "hatchback", 1.012f, 1.002f, 1.007f, 5, 1, -1, 0, 0xf0f0f2, 7, &kHotHatch},
    {"audi_r8_lms", "supercar", 1.013f, 0.954f, 0.997f, 4, 0, -1, 1, 0x14406a, 4, &kTrackCar},
    {"rtrx", "muscle", 1.001f, 0.973f, 1.014f, 2, 2, -1, -1, 0x60a0d0, 7, &kModernMuscle},
    {"golf_r_2021", "hatchback", 0.957f, 0.995f, 0.997f, 1, 2, -1, 1, 0x707880, 12, &kHotHatch},
    {"daytona_cobra", "coupe", 0.960f, 1.039f, 0.963f, 4, 2, -1, -1, 0xe0e4e8, 13, &kClassicMuscle},
    {"corvette_c8", "supercar", 1.034f, 1.044f, 0.969f, 4, 1, -1, 1, 0xb02060, 6, &kSupercar},
    {"vw_beetle", "hatchback", 0.924f, 1.028f, 0.988f, 0, 2, -1, -1, 0x0c5a52, 6, &kCityHatch},
    {"am_one77", "supercar", 1.037f, 0.984f, 1.024f, 0, 0, 1, -1, 0x101014, 17, &kHypercar},
    {"am_vulcan", "supercar", 0.946f, 0.969f, 1.027f, 1, 1, -1, -1, 0xf0f0f2, 1, &kTrackCar},
    {"lotus_emira", "supercar", 1.039f, 0.960f, 0.985f, 1, 0, 1, 0, 0x5a22b0, 9, &kTurboCoupe},
    {"alpine_a110", "coupe", 1.044f, 0.985f, 1.032f, 4, 0, 2, -1, 0x60a0d0, 15, &kSportCoupe},
    {"mark_zero_gt", "supercar", 0.961f, 0.954f, 0.992f, 1, 4, 2, -1, 0x0c5a52, 4, &kSupercar},
    {"porsche_959", "supercar", 1.033f, 1.047f, 0.981f, 1, 4, 2, -1, 0xb02060, 2, &kSupercar},
    {"bugatti_bolide", "supercar", 0.965f, 0.922f, 1.048f, 4, 0, 0, -1, 0x3a3f48, 5, &kHypercar},
    {"maserati_mc12", "supercar", 1.046f, 0.955f, 1.003f, 0, 4, 0, -1, 0xe0e4e8, 2, &kSupercar},
    {"maserati_mc20", "supercar", 0.963f, 1.015f, 0.992f, 1, 4, 1, -1, 0x60a0d0, 14, &kSupercar},
    {"porsche_911_930", "coupe", 0.956f, 0.971f, 1.033f, 0, 2, 1, -1, 0x0c5a52, 20, &kTurboCoupe},
    // The lobby test car of offline mode.
    {"strevo_falke_rs", "coupe", 0.990f, 0.985f, 1.020f, 2, 1, 0, 0, 0xb01828, 12, &kTurboCoupe},
};

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it
// and pointers to its rows. Row order carries meaning: ModelNameOf lets the earlier of two
// clashing cars keep its name, so a new car belongs at the end if the existing names are to stay.
std::span<const CarEntry> Table() {
  return kTable;
}

// Compares the full key, case included, row by row. The returned pointer stays valid for the whole
// run; an unknown or empty key gives null, which callers must check before handing the row on to
// ApplyEntry or PhysicsOf.
const CarEntry* FindCar(std::string_view name) {
  for (const CarEntry& e : kTable) {
    // The comparison is by characters, since name is a string_view, and the first matching row
    // wins. A repeated key further down would never be reached.
    if (name == e.name) return &e;
  }
  return nullptr;
}

// Changes the design in place by multiplying, so it must run once on a fresh design: a second call
// with a length of 0.97 would shrink the car to 0.9409 of its size. The kit and rim columns of the
// row are not applied here.
void ApplyEntry(const CarEntry& entry, carshape::CarDesign& d, glm::vec3 colours[4], float& metal,
                float& stripes) {
  (void)metal, (void)stripes;
  // Outline points are scaled unevenly, x by the length factor and y by the height factor. With
  // 0.970 and 1.020, a point at (2.0, 1.0) moves to (1.94, 1.02).
  float sx = entry.length, sy = entry.height;
  auto scalePoints = [&](carshape::Points& points) {
    for (glm::vec2& p : points) p = {p.x * sx, p.y * sy};
  };
  // All measures along the car take the same factor as the outline's x. If one of them were left
  // out, the wheels or the overhang would no longer line up with the stretched body.
  d.length *= sx;
  d.overhang *= sx;
  d.wheelbase *= sx;
  // Width has its own factor and is a single number, because the outline points below receive only
  // the length and height factors.
  d.width *= entry.width;
  scalePoints(d.deck);
  scalePoints(d.shoulder);
  scalePoints(d.roof);
  // Windows, doors and pillars are placed along x, so they follow the length factor alone. They
  // have to move together with the roof and deck points above, or the glass and door cuts would
  // slide along the body.
  d.screens *= sx;
  d.sideGlass *= sx;
  d.doors *= sx;
  for (float& p : d.pillars) p *= sx;
  // A paint of 0 means that the design keeps its own colours. Pure black therefore cannot be asked
  // for with 0x000000; the dark rows use 0x101014.
  if (entry.paint != 0) {
    // Unpacks 0xRRGGBB into three channels from 0 to 1. For 0x8a1020 these are 138, 16 and 32 over
    // 255, about 0.541, 0.063 and 0.125.
    glm::vec3 c =
        glm::vec3((entry.paint >> 16) & 255, (entry.paint >> 8) & 255, entry.paint & 255) / 255.f;
    // The power of 2.2 approximates the step from display colour to linear light. A red of 0.541
    // becomes about 0.26; without this step the paint would come out washed out in linear shading.
    colours[0] = glm::pow(c, glm::vec3(2.2f));
    // The second colour follows the paint only if it was a visible colour before. A dark one, with
    // red and green both at 0.05 or less, stays dark, so black trim survives a repaint. Blue is
    // not tested, so a pure blue second colour stays too.
    if (colours[1].r > 0.05f || colours[1].g > 0.05f) colours[1] = colours[0];
  }
}

// Expands the few numbers of a template into a vehicle description; what is not set here keeps the
// defaults of VehicleDesc. The row must have a template, as the pointer is followed without a
// test, unlike in EngineNameOf.
vehicle::VehicleDesc PhysicsOf(const CarEntry& entry) {
  const PhysicsSpec& s = *entry.physics;
  vehicle::VehicleDesc d;
  d.weight.mass = s.mass;
  d.weight.frontPercent = s.frontPercent;
  d.transmission.drive = s.drive;
  d.transmission.shiftMode = vehicle::ShiftMode::Manual;
  // The clutch can carry 60 percent more than the template's peak torque, 592 for an engine of
  // 370. A limit below the engine's torque would let the clutch slip under full throttle.
  d.transmission.clutchMaxTorque = s.torque * 1.6f;
  d.gearbox.ratios = s.gears;
  d.gearbox.finalDrive = s.finalDrive;
  // The three speeds near the top must keep their order: upshift, then fuel cut, then limiter.
  // With a limiter of 7200 they are 6900, 7000 and 7200. An upshift point above the cut could not
  // be reached under power.
  d.gearbox.upShiftRpm = s.revLimiter - 300;
  // The downshift speed has to stay below the revs left after an upshift, or the box would hunt
  // between two gears. At a limiter of 7200, going from 3.3 to 2.2 at 6900 rpm drops the engine to
  // 4600, well above 7200 * 0.45 = 3240.
  d.gearbox.downShiftRpm = s.revLimiter * 0.45f;
  // Both ends of the standing start window scale with the limiter until it reaches 7500, where 40
  // percent is 3000 and 60 percent is 4500. Above that the caps hold, so an engine that revs to
  // 15000 gets the same window as one that revs to 7500.
  d.gearbox.standingStartLow = std::min(3000.0f, s.revLimiter * 0.4f);
  d.gearbox.standingStartHigh = std::min(4500.0f, s.revLimiter * 0.6f);
  d.engine.maxTorque = s.torque;
  d.engine.maxTorqueRpm = s.torqueRpm;
  d.engine.revLimiter = s.revLimiter;
  d.engine.cutRpm = s.revLimiter - 200;
  // Idle is also the first point of the torque curve below, so it must be less than the template's
  // torque peak. The lowest peak is 1500 rpm, on the electric template, whose idle is 300.
  d.engine.idleRpm = s.electric ? 300 : 850;
  // The same test on boost decides the word "Turbo" in EngineNameOf, so label and behaviour agree
  // as long as both keep it.
  d.engine.turbo = s.boost > 0;
  d.engine.turboPressure = s.boost;
  // A broad curve: strong from the middle up, falling off gently towards the limiter.
  float idle = d.engine.idleRpm, peak = s.torqueRpm, top = s.revLimiter;
  // Five points with rising rpm, which holds only if idle is below the peak and the peak below the
  // limiter. For a torque of 240 that peaks at 6400 with a limiter of 7800, they are 132 at 850,
  // 206.4 at 3625, 240 at 6400, 225.6 at 7100 and 196.8 at 7800. An electric motor holds full
  // torque up to its peak and then falls to 45 percent.
  d.engine.torqueCurve = {{idle, s.torque * (s.electric ? 1.0f : 0.55f)},
                          {(idle + peak) * 0.5f, s.torque * (s.electric ? 1.0f : 0.86f)},
                          {peak, s.torque},
                          {(peak + top) * 0.5f, s.torque * (s.electric ? 0.7f : 0.94f)},
                          {top, s.torque * (s.electric ? 0.45f : 0.82f)}};
  // Brake torque grows with mass, so heavy and light cars slow down in a similar way. A mass of
  // 1480 gives 2368.
  d.brakes.maxTorque = s.mass * 1.6f;
  d.aero.cx = s.cx;
  // Both axles get the same grip, and below the same spring stiffness. Front and rear differ here
  // only through the weight share and the driven wheels.
  d.frontTyre.frictionMultiplier = d.rearTyre.frictionMultiplier = s.grip;
  // Scaling the springs with mass keeps the ride height and the bounce comparable between cars:
  // 1250 gives 37500 and 2250 gives 67500.
  d.frontSuspension.stiffness = d.rearSuspension.stiffness = s.mass * 30;
  return d;
}

// Draws each measure of the rim from a small random generator seeded by the number, so one number
// always gives the same rim. The order of the draws is part of the design: adding, removing or
// swapping one changes the values drawn after it, for every rim. The multiplier is odd, so
// different numbers start from different seeds.
carshape::RimDesign RimDesignOf(int number) {
  // Spokes, width, split, fork, twist, dish, lip: a spread of plausible designs.
  uint32_t h = static_cast<uint32_t>(number) * 2654435761u + 97u;
  // Each call advances h, which is captured by reference, by one xorshift step and maps it onto lo
  // to hi. The remainder runs from 0 to 10006 and is divided by 10006, so both ends can occur.
  auto next = [&h](float lo, float hi) {
    h ^= h << 13, h ^= h >> 17, h ^= h << 5;
    return lo + (hi - lo) * static_cast<float>(h % 10007u) / 10006.f;
  };
  carshape::RimDesign d{};
  // Rounding down gives 5 to 10 spokes. The upper end is 10.99 because next can return it exactly;
  // with 11 a rim could now and then get 11 spokes.
  d.spokes = std::floor(next(5, 10.99f));
  d.width = next(.011f, .03f);
  // About two rims in five get twin spokes. The flag is kept because it decides the two draws that
  // follow and the spoke limit at the end.
  bool twin = next(0, 1) < .4f;
  // Single spokes skip this draw and the one for fork, so from here on they read the random
  // sequence two steps earlier than twin spokes do.
  d.split = twin ? next(.024f, .05f) : 0;
  d.fork = twin ? next(.1f, .45f) : 0;
  // The first draw decides whether there is a twist at all, in about a quarter of the rims, and
  // the second its amount. The condition is evaluated before the chosen branch, so the order of
  // the two draws is fixed.
  d.twist = next(0, 1) < .25f ? next(-.2f, .3f) : 0;
  d.dish = next(-.01f, .045f);
  // One rim in five or so gets a deep lip of 0.02 to 0.05; the others get a thin edge of 0.004 and
  // spend no second draw on it.
  d.lip = next(0, 1) < .2f ? next(.02f, .05f) : .004f;
  // Nine or ten spokes have to be narrow to leave gaps between them. This runs before the twin
  // limit, so a twin rim drawn with 9 spokes ends with 7 spokes that are still at most 0.016 wide.
  if (d.spokes > 8) d.width = std::min(d.width, .016f);
  // Twin spokes double the rim's triangles: fewer of them keep a car in its budget.
  if (twin) d.spokes = std::min(d.spokes, 7.0f);
  return d;
}

namespace {

// Builds the catalogue in a fixed order: 17 single names, then numbered series, 196 in all.
// FindRim turns the position into the design number, so a name inserted in the middle would give
// every later rim a new shape; new names go at the end.
std::vector<std::string> MakeRimNames() {
  std::vector<std::string> out{"race",     "alurad1",  "alurad2",  "alurad3",  "alurad4",
                               "alurad7",  "alurad8",  "alurad15", "alurad17", "alurad13",
                               "alurad18", "alurad20", "alurad22", "alurad24", "alurad26",
                               "alurad28", "alurad38"};
  // Appends the prefix with 1 to last, both included and without leading zeros, so "tec" yields
  // tec1 to tec69.
  auto range = [&out](const char* prefix, int last) {
    for (int i = 1; i <= last; ++i) out.push_back(prefix + std::to_string(i));
  };
  range("disk", 10);
  range("diskstreet", 30);
  range("tec", 69);
  range("fse", 15);
  range("adv1_", 10);
  range("momo", 24);
  range("frgs", 12);
  out.push_back("weld1");
  range("ccw", 8);
  return out;
}

}  // namespace

// The list is built on the first call and not changed afterwards, so the span and the strings in
// it stay valid until the program ends.
std::span<const std::string> RimNames() {
  static const std::vector<std::string> names = MakeRimNames();
  return names;
}

// Keeps one design for each catalogue name in a second list with the same order, built on the
// first call. The pointer it returns stays valid because that list is not changed again.
const carshape::RimDesign* FindRim(std::string_view name) {
  static const std::vector<carshape::RimDesign> designs = [] {
    std::vector<carshape::RimDesign> d;
    // Position plus 100 is the design number: "race" at position 0 is 100, "tec1" at 57 is 157 and
    // "ccw8" at 195 is 295. The offset keeps the catalogue clear of the small rim numbers in the
    // car table, which end at 23.
    for (size_t i = 0; i < RimNames().size(); ++i)
      d.push_back(RimDesignOf(static_cast<int>(i) + 100));
    return d;
  }();
  std::span<const std::string> names = RimNames();
  // Walks the names and returns the design at the same index, so both lists must have equal length
  // and order. The match is exact; an unknown name falls through to null.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return &designs[i];
  }
  return nullptr;
}

namespace {

// Hashes the key and picks a head, a tail and a mark with different bits of the result, at most 16
// * 12 * 12 = 2304 combinations. Different keys can therefore get the same name; ModelNameOf
// settles that with the salt. Changing, adding or reordering a word in the lists renames cars.
std::string HashedModelName(std::string_view name, uint32_t salt) {
  static const char* const kHeads[] = {"Tar", "Ven", "Kor", "Qui", "Zen", "Mar", "Dun", "Os",
                                       "Vel", "Ka",  "Ri",  "Lo",  "Sar", "Tes", "No",  "Bra"};
  static const char* const kTails[] = {"nok", "ra",  "vex", "lo",  "taro", "mire",
                                       "zen", "ric", "dia", "len", "mos",  "vik"};
  static const char* const kMarks[] = {"",       " GT",  " RS",    " 44", " S",   " R",
                                       " Sport", " 300", " Turbo", " 8",  " Evo", " One"};
  uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
  // The cast to an unsigned byte matters for characters above 127: where char is signed they would
  // be extended with ones and hash differently from one platform to another. The multiplication is
  // meant to wrap at 32 bits.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // Each unit of salt hashes one more fixed byte, as if the key were that much longer. Salt 0
  // leaves the plain hash, and each further step gives a new candidate that is just as repeatable.
  for (; salt > 0; --salt) h = (h ^ 0x5bu) * 16777619u;
  // The lowest four bits choose the head, and the hash shifted by 4 and by 9 chooses the rest. A
  // hash of 2166136261 gives the remainders 5, 8 and 2, which spell "Mardia RS".
  std::string out = kHeads[h % 16];
  out += kTails[(h >> 4) % 12];
  out += kMarks[(h >> 9) % 12];
  return out;
}

}  // namespace

// Gives a table car its reserved name and any other key its plain hash. The promise of distinct
// names covers the table only: a key from outside may hash to a name that a table car already has.
std::string ModelNameOf(std::string_view name) {
  // The table's cars get names no other car of the table has: where two hash alike, the later
  // one in the table takes the next name its key gives.
  static const std::unordered_map<std::string, std::string> table_names = [] {
    // Two collections, because the questions differ: names is looked up by car key afterwards,
    // while taken answers during the build whether a generated name is already in use.
    std::unordered_map<std::string, std::string> names;
    std::unordered_set<std::string> taken;
    // Goes through the table from top to bottom, so the first car to reach a name keeps it. Moving
    // a row can swap the names of two cars that clash.
    for (const CarEntry& entry : Table()) {
      std::string model = HashedModelName(entry.name, 0);
      // Tries salt 1, 2 and so on until a name is free. The table has far fewer rows than there
      // are combinations, so a free name turns up quickly; a table close to 2304 rows would make
      // this loop very long or endless.
      for (uint32_t salt = 1; taken.contains(model); ++salt)
        model = HashedModelName(entry.name, salt);
      // Copies the name into taken before the next line moves it away. In the reverse order an
      // emptied string would be stored and later clashes would go unnoticed.
      taken.insert(model);
      names.emplace(entry.name, std::move(model));
    }
    return names;
  }();
  // The map is keyed by std::string, so the view is copied into one for the lookup. The result is
  // returned as a copy, and the stored names stay untouched.
  if (auto it = table_names.find(std::string(name)); it != table_names.end()) return it->second;
  return HashedModelName(name, 0);
}

// A row without a template gives an empty string. The electric case comes before the cylinder
// count, which has no meaning for a motor.
std::string EngineNameOf(const CarEntry& entry) {
  const PhysicsSpec* p = entry.physics;
  if (!p) return {};
  if (p->electric) return "Electric";
  return EngineName(p->cylinders, p->boost > 0);
}

// Up to five cylinders count as inline and more as a V, so 4 with boost gives "I4 Turbo" and 12
// without gives "V12". An inline six cannot be expressed; it reads as "V6". The count is not
// checked for zero or negative values.
std::string EngineName(int cylinders, bool boosted) {
  std::string name = (cylinders <= 5 ? "I" : "V") + std::to_string(cylinders);
  if (boosted) name += " Turbo";
  return name;
}

}  // namespace CarContent
