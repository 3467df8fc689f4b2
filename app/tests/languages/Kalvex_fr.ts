<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Language</name>

    <message>
        <source>My language</source>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation>[fr] File</translation>
    </message>
</context>
</TS>
