// Intentionally empty: a shared library made only of static archives needs one source.
