/*
 * Builds the cars of a fixed table one after another, first as a race car and then as a garage
 * car, and compares where each one stands with the position recorded for it. ValidatePhysics loads
 * an empty scene and walks the table, and ValidateCar does the work for one row, using the factory
 * and asset manager that Init stored. The box size in the race car's physics description is
 * checked as well. Differences are logged as warnings and the walk continues, so one run reports
 * on the whole table.
 */
#include "automation/scenarios/ui_test_car_physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/test_registry.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_model.h"
#include "cars/car_asset_manager.h"
#include "core/data/assets_config.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"

REFLECT(UITestCarPhysics, UITest);
// Only ValidatePhysics is registered as a test. ValidateCar takes its arguments from a table row
// and is reached through that loop.
UI_TEST_FIXTURE(UITestCarPhysics)
UI_SET_UP(UITestCarPhysics, Init)
UI_TEST(UITestCarPhysics, ValidatePhysics)

namespace {

using V = wire::CustomizationVariant;

// Measured from this build's car assets.
const UITestCarPhysics::Row kCars[] = {
    {"alfa_gt_v6", V::R, 0.0145335495f, -2.45345364e-05f},
    {"alfa_gt_v6", V::S, 0.0145335495f, -2.45345364e-05f},
    {"alfa_8c", V::R, -0.115630761f, 3.69100667e-06f},
    {"alfa_8c", V::S, -0.115630761f, 3.69100667e-06f},
    {"agera", V::R, -0.106131777f, -1.67161446e-07f},
    {"barracuda", V::R, -2.13235617e-05f, 1.73956528e-06f},
    {"barracuda", V::S, -2.13235617e-05f, 1.73956528e-06f},
    {"bmw_135i", V::R, 0.0115251541f, -2.25829444e-05f},
    {"bmw_135i", V::S, 0.0115251541f, -2.25829444e-05f},
    {"bmw_e92", V::R, 3.21120024e-06f, -9.37789011e-08f},
    {"bmw_e92", V::S, 3.21120024e-06f, -9.37789011e-08f},
    {"bmw_m6", V::R, 4.14177775e-05f, -1.44701846e-06f},
    {"bmw_m6", V::S, 4.14177775e-05f, -1.44701846e-06f},
    {"bmw_z4", V::R, 3.24472785e-06f, -9.73284457e-08f},
    {"bmw_z4", V::S, 3.24472785e-06f, -9.73284457e-08f},
    {"bmw_e36", V::R, 3.69176269e-05f, -1.54613554e-06f},
    {"bmw_e36", V::S, 3.69176269e-05f, -1.54613554e-06f},
    {"camaro", V::R, -5.33610582e-05f, 2.65458016e-06f},
    {"camaro", V::S, -5.33610582e-05f, 2.65458016e-06f},
    {"camaro_zl1_1969", V::R, -2.1263957e-05f, 1.66988843e-06f},
    {"camaro_zl1_1969", V::S, -2.1263957e-05f, 1.66988843e-06f},
    {"camaro_zl1_1969", V::A, -2.1263957e-05f, 1.66988843e-06f},
    {"chevrolet_camaro_z28_2014", V::R, -5.68032265e-05f, 2.87264015e-06f},
    {"chevrolet_camaro_z28_2014", V::S, -5.68032265e-05f, 2.87264015e-06f},
    {"ccx", V::R, -0.132970124f, 3.46234401e-06f},
    {"corvette_z06", V::R, -5.40614128e-05f, 2.80057316e-06f},
    {"corvette_z06", V::S, -5.40614128e-05f, 2.80057316e-06f},
    {"chevrolet_corvette_1971", V::R, -2.18898058e-05f, 1.73895455e-06f},
    {"chevrolet_corvette_1971", V::S, -2.18898058e-05f, 1.73895455e-06f},
    {"corvette_zr1", V::R, -5.76376915e-05f, 2.81207895e-06f},
    {"chrysler_300c", V::R, 9.88543034e-05f, -2.86632121e-06f},
    {"chrysler_300c", V::S, 9.88543034e-05f, -2.86632121e-06f},
    {"chrysler_300c", V::A, 9.88543034e-05f, -2.86632121e-06f},
    {"dodge_challenger_392", V::R, -5.43743372e-05f, 2.80701443e-06f},
    {"dodge_challenger_392", V::S, -5.43743372e-05f, 2.80701443e-06f},
    {"srt_4", V::R, 0.0123797357f, -2.28894987e-05f},
    {"srt_4", V::S, 0.0123797357f, -2.28894987e-05f},
    {"viper_gts", V::R, -5.89638948e-05f, 2.79019082e-06f},
    {"dodge_challenger_1970", V::R, -2.13384628e-05f, 1.71037277e-06f},
    {"dodge_challenger_1970", V::S, -2.13384628e-05f, 1.71037277e-06f},
    {"dodge_challenger_1970", V::A, -2.13384628e-05f, 1.71037277e-06f},
    {"dodge_chargerrt_1970", V::R, -2.15768814e-05f, 1.71922454e-06f},
    {"dodge_chargerrt_1970", V::S, -2.15768814e-05f, 1.71922454e-06f},
    {"dodge_chargerrt_1970", V::V, -2.15768814e-05f, 1.71922454e-06f},
    {"ford_focus_rs", V::R, 0.0229175091f, -2.36616997e-05f},
    {"ford_focus_rs", V::S, 0.0229175091f, -2.36616997e-05f},
    {"mustang_boss_429", V::R, -2.15768814e-05f, 1.72666057e-06f},
    {"mustang_boss_429", V::S, -2.15768814e-05f, 1.72666057e-06f},
    {"mustang_boss_429", V::A, -2.15768814e-05f, 1.72666057e-06f},
    {"ford_mustang_boss_302", V::R, -2.12341547e-05f, 1.66881682e-06f},
    {"ford_mustang_boss_302", V::S, -2.12341547e-05f, 1.66881682e-06f},
    {"ford_gt", V::R, -0.11265789f, 3.39642475e-06f},
    {"honda_nsx", V::R, -0.114721462f, 3.47364426e-06f},
    {"honda_nsx", V::S, -0.114721462f, 3.47364426e-06f},
    {"infinity_g37", V::R, 4.00021672e-05f, -1.54875647e-06f},
    {"infinity_g37", V::S, 4.00021672e-05f, -1.54875647e-06f},
    {"mx5", V::R, 4.0307641e-05f, -1.65578069e-06f},
    {"mx5", V::S, 4.0307641e-05f, -1.65578069e-06f},
    {"mazda_rx8", V::R, 4.02852893e-05f, -1.58155581e-06f},
    {"mazda_rx8", V::S, 4.02852893e-05f, -1.58155581e-06f},
    {"mb_a45_amg", V::R, 0.0182272494f, -2.34777799e-05f},
    {"mb_a45_amg", V::S, 0.0182272494f, -2.34777799e-05f},
    {"mb_sl65_amg", V::R, 6.75320625e-05f, -6.01694182e-06f},
    {"mb_sls_amg", V::R, -0.138474286f, 3.82533381e-06f},
    {"mb_sls_amg", V::A, -0.138474286f, 3.82533381e-06f},
    {"mb_c63_amg", V::R, 8.83415341e-05f, -2.9153191e-06f},
    {"mb_c63_amg", V::S, 8.83415341e-05f, -2.9153191e-06f},
    {"nissan_350z", V::R, 3.95923853e-05f, -1.59078138e-06f},
    {"nissan_350z", V::S, 3.95923853e-05f, -1.59078138e-06f},
    {"skyline_gtr_r34", V::R, 2.45124102e-06f, -9.68179776e-08f},
    {"skyline_gtr_r34", V::S, 2.45124102e-06f, -9.68179776e-08f},
    {"skyline_gtr_r34", V::A, 2.45124102e-06f, -9.68179776e-08f},
    {"gtr_r35", V::R, 2.40281224e-06f, -9.66099307e-08f},
    {"pontiac_firebird_raiii", V::R, -2.16364861e-05f, 1.66697021e-06f},
    {"pontiac_firebird_raiii", V::S, -2.16364861e-05f, 1.66697021e-06f},
    {"pagani_huayra", V::R, -0.11353071f, -8.42516812e-08f},
    {"saleen_s7", V::R, -0.115103334f, 3.24998291e-06f},
    {"ssc", V::R, -0.0817410499f, -9.79975994e-07f},
    {"xkr_s", V::R, 3.78489494e-05f, -1.35742357e-06f},
    {"xkr_s", V::S, 3.78489494e-05f, -1.35742357e-06f},
    {"zonda", V::R, -0.0850158781f, -7.41787289e-07f},
    {"subaru_brz", V::R, 3.97637486e-05f, -1.60303398e-06f},
    {"subaru_brz", V::S, 3.97637486e-05f, -1.60303398e-06f},
    {"subaru_brz", V::A, 3.97637486e-05f, -1.60303398e-06f},
    {"golf_gti", V::R, 0.0130603313f, -2.27115725e-05f},
    {"golf_gti", V::S, 0.0130603313f, -2.27115725e-05f},
    {"subaru_sti_2011", V::R, 0.00459067523f, -1.50491232e-05f},
    {"subaru_sti_2011", V::S, 0.00459067523f, -1.50491232e-05f},
    {"gt500", V::R, -2.14874744e-05f, 1.68436463e-06f},
    {"gt500", V::S, -2.14874744e-05f, 1.68436463e-06f},
    {"mini_jcv", V::R, 0.0141322911f, -2.25124641e-05f},
    {"mini_jcv", V::S, 0.0141322911f, -2.25124641e-05f},
    {"ruf_ctr3", V::R, -0.107729867f, 3.54372992e-06f},
    {"ruf_rt12r", V::R, -0.138345018f, 3.42431395e-06f},
    {"bmw_m4", V::G, 2.8796494e-06f, -9.36392084e-08f},
    {"bmw_m4", V::R, 2.8796494e-06f, -9.36392084e-08f},
    {"bmw_m4", V::S, 2.8796494e-06f, -9.36392084e-08f},
    {"audi_r8_v10plus", V::R, -0.120319232f, 3.56669511e-06f},
    {"audi_rs3", V::R, 0.0107796788f, -2.21245609e-05f},
    {"audi_rs3", V::S, 0.0107796788f, -2.21245609e-05f},
    {"audi_s5", V::R, 2.36928463e-06f, -9.06804871e-08f},
    {"audi_s5", V::S, 2.36928463e-06f, -9.06804871e-08f},
    {"audi_rs7", V::R, 9.35122371e-05f, -2.85458873e-06f},
    {"audi_rs7", V::S, 9.35122371e-05f, -2.85458873e-06f},
    {"impala", V::R, -5.77419996e-05f, -1.73791213e-05f},
    {"impala", V::S, -5.77419996e-05f, -1.73791213e-05f},
    {"pontiac_gto_1970", V::R, -2.14278698e-05f, 1.69799125e-06f},
    {"pontiac_gto_1970", V::S, -2.14278698e-05f, 1.69799125e-06f},
    {"shelby_gt500_1969", V::R, -2.13831663e-05f, 1.68971383e-06f},
    {"shelby_gt500_1969", V::S, -2.13831663e-05f, 1.68971383e-06f},
    {"ford_fairlane_thunderbolt", V::S, -2.16066837e-05f, 1.72796797e-06f},
    {"chevrolet_chevelle_ss_1970", V::R, -2.11745501e-05f, 1.63887648e-06f},
    {"chevrolet_chevelle_ss_1970", V::S, -2.11745501e-05f, 1.63887648e-06f},
    {"rx7", V::R, 2.44751573e-06f, -9.44291259e-08f},
    {"rx7", V::S, 2.44751573e-06f, -9.44291259e-08f},
    {"silvia", V::R, 2.44006515e-06f, -8.76060824e-08f},
    {"silvia", V::S, 2.44006515e-06f, -8.76060824e-08f},
    {"toyota_supra_1997", V::R, 2.51084566e-06f, -9.08201159e-08f},
    {"toyota_supra_1997", V::S, 2.51084566e-06f, -9.08201159e-08f},
    {"xj220", V::R, -0.123697832f, 3.6317399e-06f},
    {"honda_s2000", V::R, 4.05833125e-05f, -1.69922691e-06f},
    {"honda_s2000", V::S, 4.05833125e-05f, -1.69922691e-06f},
    {"sti", V::R, 0.00364851952f, -1.45162803e-05f},
    {"sti", V::S, 0.00364851952f, -1.45162803e-05f},
    {"cadillac_ctsv_2011", V::R, 9.31322575e-05f, -2.88292472e-06f},
    {"cadillac_ctsv_2011", V::S, 9.31322575e-05f, -2.88292472e-06f},
    {"viper_acr", V::R, -5.87552786e-05f, 2.82965152e-06f},
    {"dodge_chargersrt_2015", V::R, -5.76078892e-05f, 2.91610991e-06f},
    {"dodge_chargersrt_2015", V::S, -5.76078892e-05f, 2.91610991e-06f},
    {"dodge_challengersrt_2015", V::R, -5.42700291e-05f, 2.79600317e-06f},
    {"dodge_challengersrt_2015", V::S, -5.42700291e-05f, 2.79600317e-06f},
    {"chevrolet_corvette_2014", V::R, -5.62369823e-05f, 2.78557536e-06f},
    {"chevrolet_corvette_2014", V::S, -5.62369823e-05f, 2.78557536e-06f},
    {"chevrolet_corvette_2014", V::A, -5.62369823e-05f, 2.78557536e-06f},
    {"bmw_m2", V::R, 3.1478703e-06f, -9.40931173e-08f},
    {"bmw_m2", V::S, 3.1478703e-06f, -9.40931173e-08f},
    {"tank1", V::S, -3.57180834e-05f, -1.14761333e-05f},
    {"tank2", V::S, -0.000127337873f, -1.06825455e-05f},
    {"impala_ny", V::R, -3.79681587e-05f, -1.7155131e-05f},
    {"scirocco", V::R, 0.0112336874f, -2.30428504e-05f},
    {"scirocco", V::S, 0.0112336874f, -2.30428504e-05f},
    {"clio_v6", V::R, 0.018378675f, -2.34059389e-05f},
    {"clio_v6", V::S, 0.018378675f, -2.34059389e-05f},
    {"renault_megane_rs_2009", V::R, 0.0208863616f, -2.3570974e-05f},
    {"renault_megane_rs_2009", V::S, 0.0208863616f, -2.3570974e-05f},
    {"mb_s65_amg", V::R, -8.62330198e-05f, -7.84003169e-06f},
    {"mb_s65_amg", V::S, -8.62330198e-05f, -7.84003169e-06f},
    {"audi_tt_2017", V::R, 3.21865082e-06f, -9.37755686e-08f},
    {"audi_tt_2017", V::S, 3.21865082e-06f, -9.37755686e-08f},
    {"jaguar_f_svr", V::R, 3.12551856e-06f, -9.12410911e-08f},
    {"jaguar_f_svr", V::S, 3.12551856e-06f, -9.12410911e-08f},
    {"ford_gt_2017", V::H, -0.132383898f, 3.41084433e-06f},
    {"ford_gt_2017", V::S, -0.132383898f, 3.41084433e-06f},
    {"mclaren_650s_gt3", V::R, -0.157384038f, -2.30663169e-08f},
    {"mclaren_675lt", V::R, -0.117125615f, 3.51622748e-06f},
    {"mclaren_570gt", V::R, -0.120057389f, 3.45709509e-06f},
    {"mclaren_p1", V::R, -0.0824134797f, -4.82189876e-07f},
    {"jaguar_cx75", V::R, -0.0952331424f, -1.28743181e-07f},
    {"jaguar_e_1961", V::R, -4.1872263e-05f, -1.36581748e-05f},
    {"jaguar_e_1961", V::S, -4.1872263e-05f, -1.36581748e-05f},
    {"bugatti_chiron", V::R, -0.110837892f, -1.66369063e-07f},
    {"mx5_rf", V::R, 4.04119492e-05f, -1.58928549e-06f},
    {"mx5_rf", V::S, 4.04119492e-05f, -1.58928549e-06f},
    {"honda_civic", V::R, 0.0179217458f, -2.31075537e-05f},
    {"honda_civic", V::S, 0.0179217458f, -2.31075537e-05f},
    {"koenigsegg_one", V::R, -0.0958259702f, -1.8690946e-07f},
    {"koenigsegg_regera", V::R, -0.0871764868f, -3.05219373e-07f},
    {"mb_b250", V::R, 0.0521517396f, -3.18670609e-05f},
    {"mb_b250", V::S, 0.0521517396f, -3.18670609e-05f},
    {"mb_gt3", V::R, -0.146707773f, -8.2690228e-08f},
    {"dodge_dart", V::R, 0.00835746527f, -2.6764028e-05f},
    {"mb_gtr", V::R, -0.119571552f, 3.87720002e-06f},
    {"mb_sl65_amg_2013", V::R, 5.41061163e-05f, -6.17209025e-06f},
    {"mb_sl65_amg_2013", V::S, 5.41061163e-05f, -6.17209025e-06f},
    {"acura_nsx", V::R, -0.111907169f, 3.83015367e-06f},
    {"terracuda", V::S, -2.11149454e-05f, 1.65173287e-06f},
    {"vantor_rs", V::S, 0.0f, 0.0f},
    {"mb_c63_amg_2015", V::R, 8.89748335e-05f, -2.95247082e-06f},
    {"mb_c63_amg_2015", V::S, 8.89748335e-05f, -2.95247082e-06f},
    {"cayman", V::R, 3.1888485e-06f, -9.62331015e-08f},
    {"cayman", V::S, 3.1888485e-06f, -9.62331015e-08f},
    {"corvette_zr1_2019", V::R, -5.63114882e-05f, 2.85407145e-06f},
    {"porsche_918", V::R, -0.0823397785f, -4.25712216e-07f},
    {"mitsu_evo_10", V::R, 0.00343856215f, -1.46084112e-05f},
    {"mitsu_evo_10", V::S, 0.00343856215f, -1.46084112e-05f},
    {"dodge_demon_2018", V::R, -5.69820404e-05f, 2.83038094e-06f},
    {"mb_w177", V::R, 9.95397568e-05f, -2.92489426e-06f},
    {"mb_w177", V::S, 9.95397568e-05f, -2.92489426e-06f},
    {"dodge_durango", V::R, -0.000192686915f, -9.94979746e-06f},
    {"dodge_durango", V::S, -0.000192686915f, -9.94979746e-06f},
    {"porsche_911", V::R, 2.32458115e-06f, -9.62026334e-08f},
    {"camaro_zl1_2018", V::R, -5.38825989e-05f, 2.69695556e-06f},
    {"camaro_zl1_2018", V::S, -5.38825989e-05f, 2.69695556e-06f},
    {"lotus_elise260", V::R, -5.63487411e-05f, 5.48268463e-06f},
    {"lotus_elise260", V::S, -5.63487411e-05f, 5.48268463e-06f},
    {"lotus_311_430", V::R, -0.170712233f, -2.25854357e-08f},
    {"lotus_evoragt430", V::R, -0.133556858f, 3.31945694e-06f},
    {"lotus_evoragt430", V::S, -0.133556858f, 3.31945694e-06f},
    {"lotus_exige_cup430", V::R, -0.1419622f, -6.31250259e-07f},
    {"nissan_370", V::S, 3.95849347e-05f, -1.58593593e-06f},
    {"nissan_370", V::R, 3.95849347e-05f, -1.58593593e-06f},
    {"ford_focus_2019", V::S, 0.0159915686f, -2.38818648e-05f},
    {"ford_focus_2019", V::R, 0.0159915686f, -2.38818648e-05f},
    {"audi_rs3_2018", V::S, 0.0181263387f, -2.33551418e-05f},
    {"audi_rs3_2018", V::R, 0.0181263387f, -2.33551418e-05f},
    {"audi_rs5", V::S, 2.4586916e-06f, -9.10247238e-08f},
    {"audi_rs5", V::R, 2.4586916e-06f, -9.10247238e-08f},
    {"audi_sq5", V::S, -0.000201873481f, -9.64218816e-06f},
    {"audi_sq5", V::R, -0.000201873481f, -9.64218816e-06f},
    {"mitsu_evo_7", V::S, 0.0029181093f, -1.40477241e-05f},
    {"mitsu_evo_7", V::R, 0.0029181093f, -1.40477241e-05f},
    {"eclipse_1995", V::S, 3.24845314e-06f, -9.49978016e-08f},
    {"eclipse_1995", V::R, 3.24845314e-06f, -9.49978016e-08f},
    {"bmw_m8", V::R, 4.2527914e-05f, -1.42195449e-06f},
    {"nissan_240sx", V::S, 1.98930502e-06f, -8.58850981e-08f},
    {"nissan_240sx", V::R, 1.98930502e-06f, -8.58850981e-08f},
    {"ford_mustang_2018", V::S, -5.79804182e-05f, 2.81054963e-06f},
    {"ford_mustang_2018", V::R, -5.79804182e-05f, 2.81054963e-06f},
    {"xbow_gt4", V::R, -0.174951494f, -3.18335864e-08f},
    {"r35_nismo", V::R, 2.32458115e-06f, -9.18515184e-08f},
    {"audi_r8_2019", V::R, -0.130312011f, 3.97020176e-06f},
    {"bmw_z4_2018", V::S, 2.06008554e-06f, -9.009878e-08f},
    {"bmw_z4_2018", V::R, 2.06008554e-06f, -9.009878e-08f},
    {"bmw_m5", V::R, 0.00010766089f, -2.91167862e-06f},
    {"mach1", V::S, -6.06775284e-05f, 2.98102009e-06f},
    {"skyline_r32", V::S, 3.11806798e-06f, -9.09580535e-08f},
    {"skyline_r32", V::R, 3.11806798e-06f, -9.09580535e-08f},
    {"bmw_i8_2019", V::S, -0.00301357172f, 9.50614503e-06f},
    {"golf_a7r", V::S, 0.00879770517f, -2.16767476e-05f},
    {"golf_a7r", V::R, 0.00879770517f, -2.16767476e-05f},
    {"audi_tt_2017", V::A, 3.21865082e-06f, -9.37755686e-08f},
    {"audi_tt_2017", V::B, 3.21865082e-06f, -9.37755686e-08f},
    {"audi_rs3_2018", V::A, 0.0181263387f, -2.33551418e-05f},
    {"vw_xl", V::S, -0.000190705061f, -9.7362481e-06f},
    {"vw_xl", V::R, -0.000190705061f, -9.7362481e-06f},
    {"bmw_m4", V::A, 2.8796494e-06f, -9.36392084e-08f},
    {"vw_arteon", V::S, 9.30428505e-05f, -2.83432269e-06f},
    {"vw_arteon", V::R, 9.30428505e-05f, -2.83432269e-06f},
    {"camaro_zl1_2018", V::U, -5.38825989e-05f, 2.69695556e-06f},
    {"dodge_dart", V::U, 0.00835746527f, -2.6764028e-05f},
    {"delorean", V::S, 3.9383769e-05f, -1.55680698e-06f},
    {"delorean", V::R, 3.9383769e-05f, -1.55680698e-06f},
    {"maserati_levante_2018", V::S, -0.00020236522f, -9.76166848e-06f},
    {"maserati_levante_2018", V::R, -0.00020236522f, -9.76166848e-06f},
    {"golf_a7r", V::A, 0.00879770517f, -2.16767476e-05f},
    {"golf_a7r", V::B, 0.00879770517f, -2.16767476e-05f},
    {"audi_rs5", V::A, 2.4586916e-06f, -9.10247238e-08f},
    {"shelby_gt500_2019", V::R, -2.12788582e-05f, 1.63058439e-06f},
    {"dodge_super_charger1968", V::R, -2.15023756e-05f, 1.65397284e-06f},
    {"dodge_coronet_super_bee1970", V::S, -2.16364861e-05f, 1.71288946e-06f},
    {"dodge_coronet_super_bee1970", V::R, -2.16364861e-05f, 1.71288946e-06f},
    {"golf_tcr", V::S, 0.0221072733f, -2.36081523e-05f},
    {"golf_tcr", V::R, 0.0221072733f, -2.36081523e-05f},
    {"renault_megane_rs_01", V::R, 0.0199127793f, -2.29633042e-05f},
    {"maserati_quattroporte_2018", V::S, -3.82214785e-05f, -8.24747531e-06f},
    {"maserati_quattroporte_2018", V::R, -3.82214785e-05f, -8.24747531e-06f},
    {"mclaren_senna", V::R, -0.145437986f, -1.08284077e-07f},
    {"amc_rabel_machine", V::S, -2.13235617e-05f, 1.65619326e-06f},
    {"amc_rabel_machine", V::R, -2.13235617e-05f, 1.65619326e-06f},
    {"audi_s7_2019", V::S, 9.43616033e-05f, -2.98810073e-06f},
    {"audi_s7_2019", V::R, 9.43616033e-05f, -2.98810073e-06f},
    {"renault_megane_rs_trophy_2018", V::S, 0.011143893f, -2.20478323e-05f},
    {"renault_megane_rs_trophy_2018", V::R, 0.011143893f, -2.20478323e-05f},
    {"jaguar_xe_sv_project_8", V::S, 8.97943974e-05f, -2.94057531e-06f},
    {"jaguar_xe_sv_project_8", V::R, 8.97943974e-05f, -2.94057531e-06f},
    {"pagani_imola", V::R, -0.0874123871f, -1.81767064e-07f},
};

}  // namespace

bool UITestCarPhysics::Approximately(float a, float b) {
  // Magnitudes are taken before the maximum because many recorded positions are negative. With
  // -0.115630761 on both sides the scale is 0.115630761, and a signed maximum would make the
  // relative tolerance negative.
  const float scale = std::max(std::fabs(a), std::fabs(b));
  // The comparison is strict, so two zeros need a tolerance above zero to match. The relative term
  // is 0 there, and eight times the smallest denormal float, about 1.1e-44, takes over. That is
  // the case for the vantor_rs row, recorded as 0 and 0: any ordinary nonzero measurement, even
  // 1e-9, still fails, since its own relative tolerance is only 1e-15.
  return std::fabs(b - a) <
         std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

// Fills the two members that ValidateCar dereferences without a check, so it has to finish before
// the first row is validated.
Routine UITestCarPhysics::Init() {
  factory_ = DependencyInjector::Resolve<CarFactory>();
  assetManager_ = DependencyInjector::Resolve<CarAssetManager>();
  // Nothing is awaited here. The co_return is what makes this function a coroutine that can return
  // a Routine.
  co_return;
}

Routine UITestCarPhysics::ValidatePhysics() {
  // Loaded once for the whole table. ValidateCar destroys each car it creates, so the scene isn't
  // reloaded between rows.
  co_await LoadEmptyScene();
  // Each row is awaited to its end before the next one starts, so the cars of two rows never stand
  // in the scene together. The table has static storage, which keeps the row reference valid while
  // the coroutine is suspended. In a row the first number is the race position and the second the
  // garage position: for alfa_8c these are -0.115630761 and 3.69100667e-06. Several assets appear
  // once per variant, and each of those rows is built and measured separately.
  for (const Row& row : kCars)
    co_await ValidateCar(row.assetName, row.variant, row.racePosition, row.garagePosition);
}

// Measures one row in three steps: the race car's track position, the garage car's x position, and
// the size of the physics box copied from the race car. The two cars are made from the same stock
// car, but the first is destroyed before the second is created. The name is taken by value because
// the coroutine suspends between frames and needs its own copy in its frame. Both positions are
// read straight after creation, with no frame in between, so the recorded numbers describe the car
// as created and not after it has been simulated for a while.
Routine UITestCarPhysics::ValidateCar(std::string assetName, wire::CustomizationVariant variant,
                                      float racePosition, float garagePosition) {
  // A name outside the client's car assets would be built from the fallback model.
  if (!AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, assetName) ||
      !assetManager_->LoadCarPrefab(assetName)) {
    // A skipped car is logged as information and not as a warning, so a build with fewer cars
    // doesn't look like a physics mismatch. The prefab is only loaded for names on the whitelist,
    // because the first half of the condition already decides for the others.
    Log::Info(assetName + " is not included in the build, will be ignored");
    co_return;
  }
  // Names the car before any check, since the warnings below print only numbers. A warning belongs
  // to the last name logged above it.
  Log::Info("Validating physics for: " + assetName);
  OfflineStockCarOptions options;
  // The asset name serves as the model name too, as the table has no separate column for it.
  options.assetName = assetName;
  options.modelName = assetName;
  options.variant = variant;
  // Class and tier are the same for every row, so the asset and the variant are all that differs
  // between the stock cars requested.
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> stock =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);

  // The race car comes first because its physics description is also needed for the size check at
  // the end.
  Ptr<CarDragRace> race = factory_->Car()->For(stock)->Create<CarDragRace>();
  // Read before any co_await. Waiting a frame here would let the scene update the car, and the
  // value could move away from the recorded one.
  const float raced = race->TrackPosition();
  // The tolerance is tight: for mb_b250, recorded at 0.0521517396, it is about 5.2e-8, so a
  // measured 0.05215 would be reported although it is only 1.7e-6 away. The message prints the
  // recorded value first and the measured one second. The method goes on after a mismatch, so the
  // garage and size checks still run for this car.
  if (!Approximately(racePosition, raced))
    Log::Warning(Format("Race validation failed: {0} != {1}", racePosition, raced));
  // Held by value because the race car that owns the physics is destroyed on the next line, while
  // the description is used again after the garage check.
  const vehicle::VehicleDesc desc = race->Physics().Desc();
  DestroyImmediate(race->GameObject());
  // Gives the scene a frame without the race car before the garage car is created.
  co_await NextFrame{};

  // Made from the same stock car as the race car, so a difference between the two measurements
  // comes from the kind of car created and not from its configuration.
  Ptr<CarGarage> garage = factory_->Car()->For(stock)->Create<CarGarage>();
  // Only the x coordinate is compared with the table. This is the game object's own position,
  // unlike the race value, which comes from TrackPosition, so the two columns can't be swapped.
  const float stood = garage->GameObject()->Position().x;
  // The recorded values are tiny, which makes their digits matter. For alfa_gt_v6 the tolerance is
  // about 2.45e-11, so shortening -2.45345364e-05 to -2.45345e-05 in the table would be off by
  // 3.6e-11 and raise this warning.
  if (!Approximately(garagePosition, stood))
    Log::Warning(Format("Garage validation failed: {0} != {1}", garagePosition, stood));
  // The garage car has to go before the method returns, because the next row creates its cars in
  // the same scene.
  DestroyImmediate(garage->GameObject());
  co_await NextFrame{};

  // The description stores half extents, so they are doubled to get the full width, height and
  // length: a half extent of 0.9 becomes 1.8.
  const glm::vec3 size = desc.weight.boxHalfSize * 2.0f;
  // One extent of zero or less is enough for the warning, since such a box has no volume. All
  // three are printed, to two decimals, so the faulty axis can be told from the others. This check
  // needs no recorded value and so applies to a new row as it stands.
  if (size.x <= 0 || size.y <= 0 || size.z <= 0)
    Log::Warning(
        Format("Invalid car size: ({0:0.00}, {1:0.00}, {2:0.00})", size.x, size.y, size.z));
}
