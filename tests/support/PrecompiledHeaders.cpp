// Gives norvex_test_pch a unit of its own: the precompiled headers are built with it.
