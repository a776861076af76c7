// settings placeholder
