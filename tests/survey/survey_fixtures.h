// One small survey written by hand three ways (F25, PDDX with semicolons and
// decimal commas, the drops CSV): two test points, three drops each, the
// second point without air temperature or position.
#pragma once

namespace lamso5::survey::fixtures {

// Holds one survey as F25, PDDX and CSV text for the readers' tests. The three must be edited
// together, since the tests demand identical drops from them: 0002,50.3,421 in F25 is DropData_2 =
// 50,3;0,421 in PDDX and 50.3,150,0.421 in the CSV. Tests also search for pieces of the F25 and
// PDDX texts and expect fixed line numbers, so an added or moved line changes those too. The 5020
// record lists nine positions, but N0 has no reading, so a drop line carries eight deflections, in
// µm.
inline constexpr const char* f25 =
    "5001,25,F25 written by hand\r\n"
    "5002,kN,8012-077\r\n"
    "5011,2026-05-14,09:30:00\r\n"
    "5020,150,0,200,N0,300,600,900,1200,1500,1800\r\n"
    "5030,\"A. Surveyor\"\r\n"
    "5031,N-204\r\n"
    "5032,km 0 to 1\r\n"
    "5301,L,50,2,2026-05-14,09:31:05\r\n"
    "5302,dry,\"crack, 2 m before\"\r\n"
    "5303,C,18.5,21,16.5\r\n"
    "5280,52.0116,4.3571\r\n"
    "0001,30.1,251,205,178,117,74,47,31,21\r\n"
    "0002,50.3,421,344,298,196,123,79,52,35\r\n"
    "0003,49.9,418,341,296,194,122,78,51,34\r\n"
    "5301,L,100.5,2,2026-05-14,09:33:40\r\n"
    "5303,C,19,22.5,\r\n"
    "0001,29.8,301,241,206,132,82,51,33,22\r\n"
    "0002,50.1,505,404,346,222,137,86,56,37\r\n"
    "0003,50.4,508,406,348,223,138,86,56,38\r\n";

// The comma is the decimal symbol here, so lists need the semicolon: 50,3;0,421 is 50.3 and 0.421.
// The trailing semicolon in 19;22,5; stands for the empty air temperature. A DropData line has
// nine values, the load and eight deflections.
inline constexpr const char* pddx =
    "; the same survey in the exchange format\n"
    "[PDDX]\n"
    "Version = 1.0\n"
    "Delimiter = semicolon\n"
    "DecimalSymbol = ,\n"
    "\n"
    "[Units]\n"
    "LoadPlateRadius = mm\n"
    "Load = kN\n"
    "Deflection = mm\n"
    "Temperature = C\n"
    "SensorLocation = mm\n"
    "TestLocation = m\n"
    "\n"
    "[Device Configuration]\n"
    "LoadPlateRadius = 150\n"
    "NumberOfDeflectionSensors = 8\n"
    "DeflectionSensorXAxisDistances = 0;200;300;600;900;1200;1500;1800\n"
    "\n"
    "[Test Location 1]\n"
    "TestLocation = 50\n"
    "Side = L\n"
    "Lane = 2\n"
    "DateTime = 2026-05-14 09:31:05\n"
    "Condition = dry\n"
    "Comment = \"crack, 2 m before\"\n"
    "TestTemperatures = 18,5;21;16,5\n"
    "GPSCoordinates = 52,0116;4,3571\n"
    "NumberOfDrops = 3\n"
    "DropData_1 = 30,1;0,251;0,205;0,178;0,117;0,074;0,047;0,031;0,021\n"
    "DropData_2 = 50,3;0,421;0,344;0,298;0,196;0,123;0,079;0,052;0,035\n"
    "DropData_3 = 49,9;0,418;0,341;0,296;0,194;0,122;0,078;0,051;0,034\n"
    "\n"
    "[Test Location 2]\n"
    "TestLocation = 100,5\n"
    "Side = L\n"
    "Lane = 2\n"
    "DateTime = 2026-05-14 09:33:40\n"
    "TestTemperatures = 19;22,5;\n"
    "NumberOfDrops = 3\n"
    "DropData_1 = 29,8;0,301;0,241;0,206;0,132;0,082;0,051;0,033;0,022\n"
    "DropData_2 = 50,1;0,505;0,404;0,346;0,222;0,137;0,086;0,056;0,037\n"
    "DropData_3 = 50,4;0,508;0,406;0,348;0,223;0,138;0,086;0,056;0,038\n";

// One row per drop, so the station's fields repeat. The comment is quoted for its comma. Between
// 22.5 and the force stand five empty fields: air temperature, latitude, longitude, condition and
// comment. dropFileText must give back this very text.
inline constexpr const char* csv =
    "station,chainage,side,lane,time,asphalt temperature,surface temperature,air temperature,latitude,longitude,"
    "condition,comment,force,radius,d0,d200,d300,d600,d900,d1200,d1500,d1800\n"
    "50,50,L,2,2026-05-14 09:31:05,18.5,21,16.5,52.0116,4.3571,dry,\"crack, 2 m before\",30.1,150,"
    "0.251,0.205,0.178,0.117,0.074,0.047,0.031,0.021\n"
    "50,50,L,2,2026-05-14 09:31:05,18.5,21,16.5,52.0116,4.3571,dry,\"crack, 2 m before\",50.3,150,"
    "0.421,0.344,0.298,0.196,0.123,0.079,0.052,0.035\n"
    "50,50,L,2,2026-05-14 09:31:05,18.5,21,16.5,52.0116,4.3571,dry,\"crack, 2 m before\",49.9,150,"
    "0.418,0.341,0.296,0.194,0.122,0.078,0.051,0.034\n"
    "100.5,100.5,L,2,2026-05-14 09:33:40,19,22.5,,,,,,29.8,150,0.301,0.241,0.206,0.132,0.082,0.051,0.033,0.022\n"
    "100.5,100.5,L,2,2026-05-14 09:33:40,19,22.5,,,,,,50.1,150,0.505,0.404,0.346,0.222,0.137,0.086,0.056,0.037\n"
    "100.5,100.5,L,2,2026-05-14 09:33:40,19,22.5,,,,,,50.4,150,0.508,0.406,0.348,0.223,0.138,0.086,0.056,0.038\n";

}  // namespace lamso5::survey::fixtures
