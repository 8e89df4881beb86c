var Lxconfig={
   "Lx" : {
      "PanoramaSet" : {
         "Panorama" : [
            {
               "Lximages" : {
                  "Lxmoblie" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/hall/Iphone/hall_0.jpg" } } ] },
                  "Lxpc" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene\\..\\..\\hall_0.jpg" } },
                                           { "attributes" : { "Lxpath" : "/etc/hall_1.jpg" } } ] }
               },
               "Lxpreview" : { "attributes" : { "Lxpath" : "Lxscene/../pre_hall.jpg" } },
               "attributes" : { "Lxid" : "hall", "Lxname" : "Hall" }
            }
         ]
      }
   }
}
