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
#include "offline/offline_mode_manager.h"

REFLECT(UITestCarPhysics, UITest);
UI_TEST_FIXTURE(UITestCarPhysics)
UI_SET_UP(UITestCarPhysics, Init)
UI_TEST(UITestCarPhysics, ValidatePhysics)

namespace {

using V = wire::CustomizationVariant;

// Measured from this build's car assets.
const UITestCarPhysics::Row kCars[] = {
    {"alfa_gt_v6", V::R, 0.0145454407f, -2.4542449e-05f},
    {"alfa_gt_v6", V::S, 0.0145454407f, -2.4542449e-05f},
    {"alfa_8c", V::R, -0.114731655f, 3.51833683e-06f},
    {"alfa_8c", V::S, -0.114731655f, 3.51833683e-06f},
    {"agera", V::R, -0.106677949f, -1.80825936e-07f},
    {"barracuda", V::R, -2.31713057e-05f, 1.33141623e-06f},
    {"barracuda", V::S, -2.31713057e-05f, 1.33141623e-06f},
    {"bmw_135i", V::R, 0.0111581087f, -2.24194919e-05f},
    {"bmw_135i", V::S, 0.0111581087f, -2.24194919e-05f},
    {"bmw_e92", V::R, 3.22982669e-06f, -9.46592422e-08f},
    {"bmw_e92", V::S, 3.22982669e-06f, -9.46592422e-08f},
    {"bmw_m6", V::R, 4.14177775e-05f, -1.46413151e-06f},
    {"bmw_m6", V::S, 4.14177775e-05f, -1.46413151e-06f},
    {"bmw_z4", V::R, 3.20747495e-06f, -9.61259445e-08f},
    {"bmw_z4", V::S, 3.20747495e-06f, -9.61259445e-08f},
    {"bmw_e36", V::R, 3.69250774e-05f, -1.51488939e-06f},
    {"bmw_e36", V::S, 3.69250774e-05f, -1.51488939e-06f},
    {"camaro", V::R, -5.34653664e-05f, 2.64071946e-06f},
    {"camaro", V::S, -5.34653664e-05f, 2.64071946e-06f},
    {"camaro_zl1_1969", V::R, -2.29477882e-05f, 1.29838872e-06f},
    {"camaro_zl1_1969", V::S, -2.29477882e-05f, 1.29838872e-06f},
    {"camaro_zl1_1969", V::A, -2.29477882e-05f, 1.29838872e-06f},
    {"chevrolet_camaro_z28_2014", V::R, -5.65201044e-05f, 2.74568561e-06f},
    {"chevrolet_camaro_z28_2014", V::S, -5.65201044e-05f, 2.74568561e-06f},
    {"ccx", V::R, -0.135025546f, 3.7385114e-06f},
    {"corvette_z06", V::R, -5.38527966e-05f, 2.67217433e-06f},
    {"corvette_z06", V::S, -5.38527966e-05f, 2.67217433e-06f},
    {"chevrolet_corvette_1971", V::R, -2.41100788e-05f, 1.3556255e-06f},
    {"chevrolet_corvette_1971", V::S, -2.41100788e-05f, 1.3556255e-06f},
    {"corvette_zr1", V::R, -5.81294298e-05f, 2.79321148e-06f},
    {"chrysler_300c", V::R, 9.85637307e-05f, -2.92859022e-06f},
    {"chrysler_300c", V::S, 9.85637307e-05f, -2.92859022e-06f},
    {"chrysler_300c", V::A, 9.85637307e-05f, -2.92859022e-06f},
    {"dodge_challenger_392", V::R, -5.37782907e-05f, 2.68864187e-06f},
    {"dodge_challenger_392", V::S, -5.37782907e-05f, 2.68864187e-06f},
    {"srt_4", V::R, 0.0109256506f, -2.22685358e-05f},
    {"srt_4", V::S, 0.0109256506f, -2.22685358e-05f},
    {"viper_gts", V::R, -5.94556332e-05f, 2.86617365e-06f},
    {"dodge_challenger_1970", V::R, -2.34395266e-05f, 1.34237348e-06f},
    {"dodge_challenger_1970", V::S, -2.34395266e-05f, 1.34237348e-06f},
    {"dodge_challenger_1970", V::A, -2.34395266e-05f, 1.34237348e-06f},
    {"dodge_chargerrt_1970", V::R, -2.36332417e-05f, 1.35140078e-06f},
    {"dodge_chargerrt_1970", V::S, -2.36332417e-05f, 1.35140078e-06f},
    {"dodge_chargerrt_1970", V::V, -2.36332417e-05f, 1.35140078e-06f},
    {"ford_focus_rs", V::R, 0.025177449f, -2.43217328e-05f},
    {"ford_focus_rs", V::S, 0.025177449f, -2.43217328e-05f},
    {"mustang_boss_429", V::R, -2.32309103e-05f, 1.33616845e-06f},
    {"mustang_boss_429", V::S, -2.32309103e-05f, 1.33616845e-06f},
    {"mustang_boss_429", V::A, -2.32309103e-05f, 1.33616845e-06f},
    {"ford_mustang_boss_302", V::R, -2.29477882e-05f, 1.29815328e-06f},
    {"ford_mustang_boss_302", V::S, -2.29477882e-05f, 1.29815328e-06f},
    {"ford_gt", V::R, -0.113049939f, 3.43105421e-06f},
    {"honda_nsx", V::R, -0.115034893f, 3.53161522e-06f},
    {"honda_nsx", V::S, -0.115034893f, 3.53161522e-06f},
    {"infinity_g37", V::R, 4.02629375e-05f, -1.64546395e-06f},
    {"infinity_g37", V::S, 4.02629375e-05f, -1.64546395e-06f},
    {"mx5", V::R, 4.01735306e-05f, -1.64573362e-06f},
    {"mx5", V::S, 4.01735306e-05f, -1.64573362e-06f},
    {"mazda_rx8", V::R, 4.05982137e-05f, -1.66675784e-06f},
    {"mazda_rx8", V::S, 4.05982137e-05f, -1.66675784e-06f},
    {"mb_a45_amg", V::R, 0.0183860362f, -2.3573135e-05f},
    {"mb_a45_amg", V::S, 0.0183860362f, -2.3573135e-05f},
    {"mb_sl65_amg", V::R, 6.66677952e-05f, -6.0992129e-06f},
    {"mb_sls_amg", V::R, -0.138193578f, 3.77370861e-06f},
    {"mb_sls_amg", V::A, -0.138193578f, 3.77370861e-06f},
    {"mb_c63_amg", V::R, 8.89450312e-05f, -2.77291542e-06f},
    {"mb_c63_amg", V::S, 8.89450312e-05f, -2.77291542e-06f},
    {"nissan_350z", V::R, 3.93986702e-05f, -1.57446209e-06f},
    {"nissan_350z", V::S, 3.93986702e-05f, -1.57446209e-06f},
    {"skyline_gtr_r34", V::R, 2.30595469e-06f, -9.03079567e-08f},
    {"skyline_gtr_r34", V::S, 2.30595469e-06f, -9.03079567e-08f},
    {"skyline_gtr_r34", V::A, 2.30595469e-06f, -9.03079567e-08f},
    {"gtr_r35", V::R, 2.24635005e-06f, -8.96872479e-08f},
    {"pontiac_firebird_raiii", V::R, -2.2739172e-05f, 1.27924181e-06f},
    {"pontiac_firebird_raiii", V::S, -2.2739172e-05f, 1.27924181e-06f},
    {"pagani_huayra", V::R, -0.117301092f, -1.56653329e-07f},
    {"saleen_s7", V::R, -0.117174998f, 3.56096348e-06f},
    {"ssc", V::R, -0.0783796757f, -7.73882107e-07f},
    {"xkr_s", V::R, 3.78191471e-05f, -1.35012647e-06f},
    {"xkr_s", V::S, 3.78191471e-05f, -1.35012647e-06f},
    {"zonda", V::R, -0.0824771225f, -6.00872283e-07f},
    {"subaru_brz", V::R, 3.97637486e-05f, -1.60303398e-06f},
    {"subaru_brz", V::S, 3.97637486e-05f, -1.60303398e-06f},
    {"subaru_brz", V::A, 3.97637486e-05f, -1.60303398e-06f},
    {"golf_gti", V::R, 0.0130756497f, -2.27115725e-05f},
    {"golf_gti", V::S, 0.0130756497f, -2.27115725e-05f},
    {"subaru_sti_2011", V::R, 0.00460232794f, -1.50491232e-05f},
    {"subaru_sti_2011", V::S, 0.00460232794f, -1.50491232e-05f},
    {"gt500", V::R, -2.28732824e-05f, 1.30958892e-06f},
    {"gt500", V::S, -2.28732824e-05f, 1.30958892e-06f},
    {"mini_jcv", V::R, 0.0161240101f, -2.32377188e-05f},
    {"mini_jcv", V::S, 0.0161240101f, -2.32377188e-05f},
    {"ruf_ctr3", V::R, -0.106921375f, 3.38930545e-06f},
    {"ruf_rt12r", V::R, -0.141648293f, 3.8424605e-06f},
    {"bmw_m4", V::G, 2.8796494e-06f, -9.36392084e-08f},
    {"bmw_m4", V::R, 2.8796494e-06f, -9.36392084e-08f},
    {"bmw_m4", V::S, 2.8796494e-06f, -9.36392084e-08f},
    {"audi_r8_v10plus", V::R, -0.120667949f, 3.59841715e-06f},
    {"audi_rs3", V::R, 0.01104334f, -2.23051993e-05f},
    {"audi_rs3", V::S, 0.01104334f, -2.23051993e-05f},
    {"audi_s5", V::R, 2.36183405e-06f, -9.08887259e-08f},
    {"audi_s5", V::S, 2.36183405e-06f, -9.08887259e-08f},
    {"audi_rs7", V::R, 9.35271382e-05f, -2.83362351e-06f},
    {"audi_rs7", V::S, 9.35271382e-05f, -2.83362351e-06f},
    {"impala", V::R, 8.69333744e-05f, -1.37585812e-05f},
    {"impala", V::S, 8.69333744e-05f, -1.37585812e-05f},
    {"pontiac_gto_1970", V::R, -2.31713057e-05f, 1.32910907e-06f},
    {"pontiac_gto_1970", V::S, -2.31713057e-05f, 1.32910907e-06f},
    {"shelby_gt500_1969", V::R, -2.30967999e-05f, 1.32173034e-06f},
    {"shelby_gt500_1969", V::S, -2.30967999e-05f, 1.32173034e-06f},
    {"ford_fairlane_thunderbolt", V::S, -2.39759684e-05f, 1.35698474e-06f},
    {"chevrolet_chevelle_ss_1970", V::R, -2.25752592e-05f, 1.26613372e-06f},
    {"chevrolet_chevelle_ss_1970", V::S, -2.25752592e-05f, 1.26613372e-06f},
    {"rx7", V::R, 2.35065818e-06f, -9.08771014e-08f},
    {"rx7", V::S, 2.35065818e-06f, -9.08771014e-08f},
    {"silvia", V::R, 2.44006515e-06f, -9.2459544e-08f},
    {"silvia", V::S, 2.44006515e-06f, -9.2459544e-08f},
    {"toyota_supra_1997", V::R, 2.43261456e-06f, -9.22866761e-08f},
    {"toyota_supra_1997", V::S, 2.43261456e-06f, -9.22866761e-08f},
    {"xj220", V::R, -0.123455077f, 3.58685656e-06f},
    {"honda_s2000", V::R, 4.03597951e-05f, -1.65619531e-06f},
    {"honda_s2000", V::S, 4.03597951e-05f, -1.65619531e-06f},
    {"sti", V::R, 0.00372086465f, -1.45742042e-05f},
    {"sti", V::S, 0.00372086465f, -1.45742042e-05f},
    {"cadillac_ctsv_2011", V::R, 9.30652022e-05f, -2.82923133e-06f},
    {"cadillac_ctsv_2011", V::S, 9.30652022e-05f, -2.82923133e-06f},
    {"viper_acr", V::R, -5.85466623e-05f, 2.8261984e-06f},
    {"dodge_chargersrt_2015", V::R, -5.81294298e-05f, 2.80949098e-06f},
    {"dodge_chargersrt_2015", V::S, -5.81294298e-05f, 2.80949098e-06f},
    {"dodge_challengersrt_2015", V::R, -5.37931919e-05f, 2.68347185e-06f},
    {"dodge_challengersrt_2015", V::S, -5.37931919e-05f, 2.68347185e-06f},
    {"chevrolet_corvette_2014", V::R, -5.6296587e-05f, 2.73366641e-06f},
    {"chevrolet_corvette_2014", V::S, -5.6296587e-05f, 2.73366641e-06f},
    {"chevrolet_corvette_2014", V::A, -5.6296587e-05f, 2.73366641e-06f},
    {"bmw_m2", V::R, 3.16277146e-06f, -9.45288079e-08f},
    {"bmw_m2", V::S, 3.16277146e-06f, -9.45288079e-08f},
    {"tank1", V::S, -0.000166997313f, -9.6950771e-06f},
    {"tank2", V::S, -0.000196970999f, -9.16315639e-06f},
    {"impala_ny", V::R, -4.47481871e-05f, -1.30738881e-05f},
    {"scirocco", V::R, 0.00903531909f, -2.18326695e-05f},
    {"scirocco", V::S, 0.00903531909f, -2.18326695e-05f},
    {"clio_v6", V::R, 0.0191034973f, -2.37034728e-05f},
    {"clio_v6", V::S, 0.0191034973f, -2.37034728e-05f},
    {"renault_megane_rs_2009", V::R, 0.0227244198f, -2.40481404e-05f},
    {"renault_megane_rs_2009", V::S, 0.0227244198f, -2.40481404e-05f},
    {"mb_s65_amg", V::R, -5.35845757e-05f, -8.11938753e-06f},
    {"mb_s65_amg", V::S, -5.35845757e-05f, -8.11938753e-06f},
    {"audi_tt_2017", V::R, 3.21120024e-06f, -9.5738244e-08f},
    {"audi_tt_2017", V::S, 3.21120024e-06f, -9.5738244e-08f},
    {"jaguar_f_svr", V::R, 3.21120024e-06f, -9.69789298e-08f},
    {"jaguar_f_svr", V::S, 3.21120024e-06f, -9.69789298e-08f},
    {"ford_gt_2017", V::H, -0.134553567f, 3.72856903e-06f},
    {"ford_gt_2017", V::S, -0.134553567f, 3.72856903e-06f},
    {"mclaren_650s_gt3", V::R, -0.159516841f, -3.09668131e-08f},
    {"mclaren_675lt", V::R, -0.117174938f, 3.52510824e-06f},
    {"mclaren_570gt", V::R, -0.121111885f, 3.55078441e-06f},
    {"mclaren_p1", V::R, -0.0804767162f, -4.02648595e-07f},
    {"jaguar_cx75", V::R, -0.0975622684f, -2.16474831e-07f},
    {"jaguar_e_1961", V::R, -9.67085361e-06f, -1.0298535e-05f},
    {"jaguar_e_1961", V::S, -9.67085361e-06f, -1.0298535e-05f},
    {"bugatti_chiron", V::R, -0.110928878f, -1.70478302e-07f},
    {"mx5_rf", V::R, 4.04641032e-05f, -1.65644201e-06f},
    {"mx5_rf", V::S, 4.04641032e-05f, -1.65644201e-06f},
    {"honda_civic", V::R, 0.0196050107f, -2.36630294e-05f},
    {"honda_civic", V::S, 0.0196050107f, -2.36630294e-05f},
    {"koenigsegg_one", V::R, -0.097151652f, -2.49821852e-07f},
    {"koenigsegg_regera", V::R, -0.0876969099f, -3.38180485e-07f},
    {"mb_b250", V::R, 0.0571836829f, -3.12416742e-05f},
    {"mb_b250", V::S, 0.0571836829f, -3.12416742e-05f},
    {"mb_gt3", V::R, -0.147663653f, -1.27664777e-07f},
    {"dodge_dart", V::R, 0.00945428014f, -2.57278643e-05f},
    {"mb_gtr", V::R, -0.116254225f, 3.48081608e-06f},
    {"mb_sl65_amg_2013", V::R, 5.77121973e-05f, -5.91428079e-06f},
    {"mb_sl65_amg_2013", V::S, 5.77121973e-05f, -5.91428079e-06f},
    {"acura_nsx", V::R, -0.108087525f, 3.33047069e-06f},
    {"terracuda", V::S, -2.25454569e-05f, 1.25782981e-06f},
    {"vantor_rs", V::S, 0.0f, 0.0f},
    {"mb_c63_amg_2015", V::R, 8.93548131e-05f, -2.78013135e-06f},
    {"mb_c63_amg_2015", V::S, 8.93548131e-05f, -2.78013135e-06f},
    {"cayman", V::R, 3.22982669e-06f, -9.45600647e-08f},
    {"cayman", V::S, 3.22982669e-06f, -9.45600647e-08f},
    {"corvette_zr1_2019", V::R, -5.63114882e-05f, 2.73498563e-06f},
    {"porsche_918", V::R, -0.0836170763f, -4.63798159e-07f},
    {"mitsu_evo_10", V::R, 0.00263351202f, -1.38258811e-05f},
    {"mitsu_evo_10", V::S, 0.00263351202f, -1.38258811e-05f},
    {"dodge_demon_2018", V::R, -5.71459532e-05f, 2.76208766e-06f},
    {"mb_w177", V::R, 9.95844603e-05f, -2.94810479e-06f},
    {"mb_w177", V::S, 9.95844603e-05f, -2.94810479e-06f},
    {"dodge_durango", V::R, -0.000193454325f, -9.19300419e-06f},
    {"dodge_durango", V::S, -0.000193454325f, -9.19300419e-06f},
    {"porsche_911", V::R, 2.25380063e-06f, -8.9696556e-08f},
    {"camaro_zl1_2018", V::R, -5.38080931e-05f, 2.68450663e-06f},
    {"camaro_zl1_2018", V::S, -5.38080931e-05f, 2.68450663e-06f},
    {"lotus_elise260", V::R, -6.11543655e-05f, 5.32316835e-06f},
    {"lotus_elise260", V::S, -6.11543655e-05f, 5.32316835e-06f},
    {"lotus_311_430", V::R, -0.176006138f, -4.5322551e-08f},
    {"lotus_evoragt430", V::R, -0.137393773f, 3.77941205e-06f},
    {"lotus_evoragt430", V::S, -0.137393773f, 3.77941205e-06f},
    {"lotus_exige_cup430", V::R, -0.138301015f, -4.48087633e-07f},
    {"nissan_370", V::S, 3.96817923e-05f, -1.59275226e-06f},
    {"nissan_370", V::R, 3.96817923e-05f, -1.59275226e-06f},
    {"ford_focus_2019", V::S, 0.0139243901f, -2.29716861e-05f},
    {"ford_focus_2019", V::R, 0.0139243901f, -2.29716861e-05f},
    {"audi_rs3_2018", V::S, 0.0193518102f, -2.37891109e-05f},
    {"audi_rs3_2018", V::R, 0.0193518102f, -2.37891109e-05f},
    {"audi_rs5", V::S, 2.4177134e-06f, -9.1773714e-08f},
    {"audi_rs5", V::R, 2.4177134e-06f, -9.1773714e-08f},
    {"audi_sq5", V::S, -0.000193454325f, -9.20056118e-06f},
    {"audi_sq5", V::R, -0.000193454325f, -9.20056118e-06f},
    {"mitsu_evo_7", V::S, 0.00296831131f, -1.40913144e-05f},
    {"mitsu_evo_7", V::R, 0.00296831131f, -1.40913144e-05f},
    {"eclipse_1995", V::S, 3.19257379e-06f, -9.69349827e-08f},
    {"eclipse_1995", V::R, 3.19257379e-06f, -9.69349827e-08f},
    {"bmw_m8", V::R, 4.298985e-05f, -1.51283211e-06f},
    {"nissan_240sx", V::S, 1.97440386e-06f, -8.71877361e-08f},
    {"nissan_240sx", V::R, 1.97440386e-06f, -8.71877361e-08f},
    {"ford_mustang_2018", V::S, -5.82486391e-05f, 2.80107247e-06f},
    {"ford_mustang_2018", V::R, -5.82486391e-05f, 2.80107247e-06f},
    {"xbow_gt4", V::R, -0.177580386f, -4.51431958e-08f},
    {"r35_nismo", V::R, 2.29850411e-06f, -8.98655941e-08f},
    {"audi_r8_2019", V::R, -0.128159031f, 3.63962567e-06f},
    {"bmw_z4_2018", V::S, 1.98185444e-06f, -8.76744082e-08f},
    {"bmw_z4_2018", V::R, 1.98185444e-06f, -8.76744082e-08f},
    {"bmw_m5", V::R, 0.000107526779f, -3.09745883e-06f},
    {"mach1", V::S, -6.06477261e-05f, 2.94255369e-06f},
    {"skyline_r32", V::S, 3.22237611e-06f, -9.55674864e-08f},
    {"skyline_r32", V::R, 3.22237611e-06f, -9.55674864e-08f},
    {"bmw_i8_2019", V::S, -0.00277239317f, 9.26929079e-06f},
    {"golf_a7r", V::S, 0.00912344456f, -2.18093483e-05f},
    {"golf_a7r", V::R, 0.00912344456f, -2.18093483e-05f},
    {"audi_tt_2017", V::A, 3.21120024e-06f, -9.5738244e-08f},
    {"audi_tt_2017", V::B, 3.21120024e-06f, -9.5738244e-08f},
    {"audi_rs3_2018", V::A, 0.0193518102f, -2.37891109e-05f},
    {"vw_xl", V::S, -0.000173985958f, -9.55719588e-06f},
    {"vw_xl", V::R, -0.000173985958f, -9.55719588e-06f},
    {"bmw_m4", V::A, 2.8796494e-06f, -9.36392084e-08f},
    {"vw_arteon", V::S, 9.28640366e-05f, -2.81865164e-06f},
    {"vw_arteon", V::R, 9.28640366e-05f, -2.81865164e-06f},
    {"camaro_zl1_2018", V::U, -5.38080931e-05f, 2.68450663e-06f},
    {"dodge_dart", V::U, 0.00945428014f, -2.57278643e-05f},
    {"delorean", V::S, 3.9562583e-05f, -1.57934846e-06f},
    {"delorean", V::R, 3.9562583e-05f, -1.57934846e-06f},
    {"maserati_levante_2018", V::S, -0.000205025077f, -8.92768458e-06f},
    {"maserati_levante_2018", V::R, -0.000205025077f, -8.92768458e-06f},
    {"golf_a7r", V::A, 0.00912344456f, -2.18093483e-05f},
    {"golf_a7r", V::B, 0.00912344456f, -2.18093483e-05f},
    {"audi_rs5", V::A, 2.4177134e-06f, -9.1773714e-08f},
    {"shelby_gt500_2019", V::R, -2.2560358e-05f, 1.25197732e-06f},
    {"dodge_super_charger1968", V::R, -2.24858522e-05f, 1.26510213e-06f},
    {"dodge_coronet_super_bee1970", V::S, -2.32309103e-05f, 1.33504977e-06f},
    {"dodge_coronet_super_bee1970", V::R, -2.32309103e-05f, 1.33504977e-06f},
    {"golf_tcr", V::S, 0.0245939195f, -2.43179475e-05f},
    {"golf_tcr", V::R, 0.0245939195f, -2.43179475e-05f},
    {"renault_megane_rs_01", V::R, 0.0241149366f, -2.41065118e-05f},
    {"maserati_quattroporte_2018", V::S, -0.000105410814f, -7.72242947e-06f},
    {"maserati_quattroporte_2018", V::R, -0.000105410814f, -7.72242947e-06f},
    {"mclaren_senna", V::R, -0.146018058f, -1.3869672e-07f},
    {"amc_rabel_machine", V::S, -2.25752592e-05f, 1.26433758e-06f},
    {"amc_rabel_machine", V::R, -2.25752592e-05f, 1.26433758e-06f},
    {"audi_s7_2019", V::S, 9.43988562e-05f, -2.85482338e-06f},
    {"audi_s7_2019", V::R, 9.43988562e-05f, -2.85482338e-06f},
    {"renault_megane_rs_trophy_2018", V::S, 0.012132138f, -2.25128788e-05f},
    {"renault_megane_rs_trophy_2018", V::R, 0.012132138f, -2.25128788e-05f},
    {"jaguar_xe_sv_project_8", V::S, 9.01073217e-05f, -2.78717789e-06f},
    {"jaguar_xe_sv_project_8", V::R, 9.01073217e-05f, -2.78717789e-06f},
    {"pagani_imola", V::R, -0.0900506973f, -2.92322227e-07f},
};

}  // namespace

bool UITestCarPhysics::Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) <
         std::max(0.000001f * scale, 8 * std::numeric_limits<float>::denorm_min());
}

Routine UITestCarPhysics::Init() {
  factory_ = DependencyInjector::Resolve<CarFactory>();
  assetManager_ = DependencyInjector::Resolve<CarAssetManager>();
  co_return;
}

Routine UITestCarPhysics::ValidatePhysics() {
  co_await LoadEmptyScene();
  for (const Row& row : kCars)
    co_await ValidateCar(row.assetName, row.variant, row.racePosition, row.garagePosition);
}

Routine UITestCarPhysics::ValidateCar(std::string assetName, wire::CustomizationVariant variant,
                                      float racePosition, float garagePosition) {
  // A name outside the client's car assets would be built from the fallback model.
  if (!AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, assetName) ||
      !assetManager_->LoadCarPrefab(assetName)) {
    Log::Info(assetName + " is not included in the build, will be ignored");
    co_return;
  }
  Log::Info("Validating physics for: " + assetName);
  OfflineModeManager::StockCarOptions options;
  options.assetName = assetName;
  options.modelName = assetName;
  options.variant = variant;
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> stock = DependencyInjector::Resolve<OfflineModeManager>()->CreateStockCar(options);

  Ptr<CarDragRace> race = factory_->Car()->For(stock)->Create<CarDragRace>();
  const float raced = race->TrackPosition();
  if (!Approximately(racePosition, raced))
    Log::Warning(Format("Race validation failed: {0} != {1}", racePosition, raced));
  const vehicle::VehicleDesc desc = race->Physics().Desc();
  DestroyImmediate(race->GameObject());
  co_await NextFrame{};

  Ptr<CarGarage> garage = factory_->Car()->For(stock)->Create<CarGarage>();
  const float stood = garage->GameObject()->Position().x;
  if (!Approximately(garagePosition, stood))
    Log::Warning(Format("Garage validation failed: {0} != {1}", garagePosition, stood));
  DestroyImmediate(garage->GameObject());
  co_await NextFrame{};

  const glm::vec3 size = desc.weight.boxHalfSize * 2.0f;
  if (size.x <= 0 || size.y <= 0 || size.z <= 0)
    Log::Warning(
        Format("Invalid car size: ({0:0.00}, {1:0.00}, {2:0.00})", size.x, size.y, size.z));
}
