# install rules: see later
