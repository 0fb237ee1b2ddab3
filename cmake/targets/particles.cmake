# Particle systems: the engine tests read the game's particle files from the built
# asset pack, and a benchmark of simulation and drawing (never part of ctest).
add_dependencies(engine_tests lark_assets)

add_executable(lark_bench_particles ${CMAKE_SOURCE_DIR}/bench/particle_bench.cpp)
target_compile_options(lark_bench_particles PRIVATE ${LARK_WARNINGS})
target_link_libraries(lark_bench_particles PRIVATE lark_engine benchmark::benchmark)
