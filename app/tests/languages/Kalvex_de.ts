<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Language</name>
    <message>
        <source>My locale</source>
        <translation>de</translation>
    </message>
    <message>
        <source>My language</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;File</source>
        <comment>Menu title</comment>
        <translation>[de] File</translation>
    </message>
</context>
</TS>
