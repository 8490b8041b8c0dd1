# The web build's own pieces that compile natively: its sine, cosine and arc tangent, against the C library's.
# The shared precompiled header wants the JSON and log libraries' definitions.
pv_test(web spdlog::spdlog nlohmann_json::nlohmann_json)
target_sources(tests_web PRIVATE "${CMAKE_SOURCE_DIR}/src/platform/web/sin_cos.cpp")
target_include_directories(tests_web PRIVATE "${CMAKE_SOURCE_DIR}/src")
