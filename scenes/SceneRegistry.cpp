// Scene builders are registered here.
