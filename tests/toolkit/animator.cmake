# The animated-GIF control, on the built-in start animation and on small
# animations the test writes itself.
vorrel_add_test(test_gif_animator
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gif_animator.cpp
  LIBS vorrel_toolkit vorrel_artwork GIF::GIF)
