# The single running copy: this test process and a small peer program play the starts.
add_executable(quillmere_instance_peer ${CMAKE_CURRENT_LIST_DIR}/InstancePeer.cpp)
target_link_libraries(quillmere_instance_peer PRIVATE quillmere_platform)

quillmere_test(instance_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstanceChannelTest.cpp
  LIBS quillmere_platform
  LABEL integration
  TIMEOUT 180)
target_compile_definitions(instance_tests PRIVATE QUILLMERE_INSTANCE_PEER="$<TARGET_FILE:quillmere_instance_peer>")
add_dependencies(instance_tests quillmere_instance_peer)
